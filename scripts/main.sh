#!/usr/bin/env bash
# The main job: the logic-flow trees and the block check of the bundled
# example project. Sets up everything it needs on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DFERNWICK_WERROR=ON >/dev/null
status=0
build/src/app/fernwick tree examples/Inventory.vbp || status=$?
[ "$status" -eq 1 ]  # its trees show the deliberate errors
status=0
build/src/app/fernwick check examples/Inventory.vbp || status=$?
# The example holds deliberate block errors, so "errors found" (1) is the
# expected outcome; anything else is a failure.
[ "$status" -eq 1 ]
