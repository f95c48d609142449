#!/usr/bin/env bash
# build.sh DIR [cmake options...] [--target NAME]: configures (once) and
# builds into DIR, everything or just NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
configure=()
target=()
while (($#)); do
  if [ "$1" = --target ]; then
    target=(--target "$2")
    shift 2
  else
    configure+=("$1")
    shift
  fi
done
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja "${configure[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" "${target[@]}"
