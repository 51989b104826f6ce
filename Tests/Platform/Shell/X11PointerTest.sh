#!/usr/bin/env bash
# The windowed player's pointer becomes touches: starts Xvfb on a free display, runs the player
# with --window and -logtouches on the sample bundle, drags with the first button through
# xdotool, and checks the touch table's lines. Exits 77 (skipped) without Xvfb or xdotool.
#   X11PointerTest.sh PLAYER DATA_DIR
set -uo pipefail
player=$1
data=$2

for tool in Xvfb xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs packages xvfb and xdotool)"
    exit 77
  fi
done

display=
for number in $(seq 90 199); do
  if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
    display=$number
    break
  fi
done
[ -n "$display" ] || { echo "FAILED: no free X display number in 90..199"; exit 1; }

work=$(mktemp -d)
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
player_pid=
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2> /dev/null
  kill "$xvfb_pid" 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb_pid" 2> /dev/null || { echo "FAILED: Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$display"

# Some seconds of frames at the display's refresh rate; the run ends by itself.
"$player" --data "$data" --window --frames 250 -logtouches > "$work/player.out" 2>&1 &
player_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^korva-player$' | head -n 1)
[ -n "$window" ] || { echo "FAILED: no player window appeared"; cat "$work/player.out"; exit 1; }
# The window exists before the first level is loaded; events sent during loading would reach
# the engine together in its first frame. The assembly reload is the last start-up line.
for _ in $(seq 200); do
  grep -q '^- Completed reload' "$work/player.out" && break
  sleep 0.1
done
sleep 1

# Window pixels: the 320 x 480 point view at scale 2 is 640 x 960. Press at (100, 200), drag to
# (300, 200) and to (300, 500), release. Each step waits a few frames, so none fold together.
xdotool mousemove --window "$window" 100 200
sleep 0.5
xdotool mousedown 1
sleep 0.5
xdotool mousemove --window "$window" 300 200
sleep 0.5
xdotool mousemove --window "$window" 300 500
sleep 0.5
xdotool mouseup 1
sleep 0.5

wait "$player_pid"
status=$?
player_pid=
if [ "$status" -ne 0 ]; then
  echo "FAILED: the player exited with $status"
  cat "$work/player.out"
  exit 1
fi

# Screen pixels are 640 x 960 with the origin at the bottom-left: window (x, y) reads
# (x, 960 - y). The first line of each phase is enough: a held touch repeats as stationary.
expected=(
  "finger 0 phase 0 at 100 760"
  "finger 0 phase 1 at 300 760"
  "finger 0 phase 1 at 300 460"
  "finger 0 phase 3 at 300 460"
)
touches=$(grep '^touch frame' "$work/player.out" | sed 's/^touch frame [0-9]* //' | grep -v 'phase 2 ' | uniq)
if [ "$touches" != "$(printf '%s\n' "${expected[@]}")" ]; then
  echo "FAILED: the touches were not the drag"
  echo "expected:"; printf '  %s\n' "${expected[@]}"
  echo "got:"; printf '%s\n' "$touches" | sed 's/^/  /'
  echo "player output:"; cat "$work/player.out"
  exit 1
fi
echo "PASSED: press, two drags and release became touches began, moved, moved, ended"
