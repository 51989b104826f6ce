#!/usr/bin/env bash
# The windowed player's pointer becomes touches: starts Xvfb on a free display, runs the player
# with --window and -logtouches on the sample bundle, drags with the first button through
# xdotool, and checks the touch table's lines. Exits 77 (skipped) without Xvfb or xdotool.
#   X11PointerTest.sh PLAYER DATA_DIR
set -uo pipefail
player=$1
data=$2

source "$(dirname "$0")/../../Support/xvfb_display.sh"
start_xvfb

# Some seconds of frames at the display's refresh rate; the run ends by itself.
"$player" --data "$data" --window --frames 250 -logtouches > "$work/player.out" 2>&1 &
player_pid=$!

await_player_window "$work/player.out"

# Window pixels: the 320 x 480 point view at scale 2 is 640 x 960. Press at (100, 200), drag to
# (300, 200) and to (300, 500), release. Each step waits for the engine's touch line of the step
# before it, so none fold into one frame, however slowly frames come.
xdotool mousemove --window "$window" 100 200
xdotool mousedown 1
await_output "$work/player.out" 'phase 0 at 100 760$'
xdotool mousemove --window "$window" 300 200
await_output "$work/player.out" 'phase 1 at 300 760$'
xdotool mousemove --window "$window" 300 500
await_output "$work/player.out" 'phase 1 at 300 460$'
xdotool mouseup 1
await_output "$work/player.out" 'phase 3 at 300 460$'

await_player_exit "$work/player.out"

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
