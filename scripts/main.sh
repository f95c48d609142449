#!/usr/bin/env bash
# The main job: our IDE with the add-in on the bundled example project, in
# a window when there is a display. Without one: the logic-flow trees and
# the block check of the example, and a picture of the IDE with a component
# expanded, drawn headless. Sets up everything it needs on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build -DFERNWICK_WERROR=ON --target fernwick >/dev/null
fernwick=build/src/app/fernwick
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$fernwick" ide examples/Inventory.vbp
fi
status=0
"$fernwick" tree examples/Inventory.vbp || status=$?
[ "$status" -eq 1 ]  # its trees show the deliberate errors
status=0
"$fernwick" check examples/Inventory.vbp || status=$?
# The example holds deliberate block errors, so "errors found" (1) is the
# expected outcome; anything else is a failure.
[ "$status" -eq 1 ]
# The picture, in a registry of its own so that the user's settings do not
# change what it shows.
shot=build/main-ide.png
script=build/main-ide.script
rm -f build/main-ide.reg
cat >"$script" <<SCRIPT
expand Project~Inventory
expand Type~Data~Inventory
expand modBlocks~Inventory~
dblclick SmodBlocks~Inventory~@N75
screenshot $shot
SCRIPT
"$fernwick" ide --headless --registry build/main-ide.reg --script "$script" examples/Inventory.vbp
echo "The IDE with modBlocks expanded, drawn headless: $shot"
