#!/usr/bin/env bash
# The shell in a real window under Xvfb: a person's clicks and typing
# through the X server (xdotool) give the same picture as the same input in
# a headless run. Skips (exit 77) when Xvfb or xdotool is not installed.
#   xvfb_test.sh FERNWICK X_SCREENSHOT OUTDIR
set -uo pipefail
fernwick=$1 shot=$2 out=$3
root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/deps.sh installs it)"
    exit 77
  fi
done
mkdir -p "$out"
rm -f "$out"/*.png "$out"/registry*.reg
size=(--builtin-font --width 800 --height 560)
project="$root/examples/Inventory.vbp"

# A display of our own.
display=""
for n in $(seq 91 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  display=":$n"
  break
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

FERNWICK_REGISTRY="$out/registry-x.reg" "$fernwick" ide "${size[@]}" "$project" >"$out/ide.log" 2>&1 &
app=$!
for _ in $(seq 100); do xdotool search --name '^Fernwick$' >/dev/null 2>&1 && break; sleep 0.1; done
xdotool search --name '^Fernwick$' >/dev/null || { echo "the window did not appear"; cat "$out/ide.log"; exit 1; }
sleep 0.3
cat >"$out/same.txt" <<SCRIPT
click 9 107
rclick 80 125
screenshot $out/headless.png
key Escape
click 87 33
type ../examples/menus
key Enter
screenshot $out/headless-dialog.png
SCRIPT
FERNWICK_REGISTRY="$out/registry-h.reg" "$fernwick" ide --headless "${size[@]}" --script "$out/same.txt" "$project" ||
  exit 1

# same NAME: waits until the display shows what the headless run's NAME
# picture shows; the window shows it once it has handled the input, and a
# busy machine may take a while.
same() {
  for _ in $(seq 50); do
    sleep 0.2
    "$shot" "$out/x11$1.png" 0 0 800 560 || exit 1
    if "$shot" --compare "$out/x11$1.png" "$out/headless$1.png" 2>"$out/compare.log"; then
      echo "the X display shows what the headless run shows: $out/x11$1.png"
      return
    fi
  done
  cat "$out/compare.log"
  echo "the X display ($out/x11$1.png) differs from the headless run ($out/headless$1.png)"
  exit 1
}

# The same through the X server: the project's expand mark, then a
# right-click on a folder node, which opens its menu.
xdotool mousemove 9 107 click 1
sleep 0.2
xdotool mousemove 80 125 click 3
same ""
# The menu closed, the toolbar's Open Project, a relative path to a folder
# typed ("." and "/" come as text, not as keys) and entered.
xdotool key Escape
sleep 0.2
xdotool mousemove 87 33 click 1
sleep 0.3
xdotool type --delay 30 "../examples/menus"
xdotool key Return
same -dialog
exit 0
