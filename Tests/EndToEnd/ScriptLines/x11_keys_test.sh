#!/usr/bin/env bash
# The windowed player's key presses reach the engine: runs the key probe's level with --window on
# a private Xvfb, holds A past the server's auto-repeat delay and taps Escape through xdotool, and
# checks what the probe printed (one press and one release each, seen by the input manager and
# the GUI). Exits 77 (skipped) without Xvfb or xdotool.
#   x11_keys_test.sh PLAYER DATA_DIR
set -uo pipefail
player=$1
data=$2

source "$(dirname "$0")/../../Support/xvfb_display.sh"
start_xvfb

"$player" --data "$data" --window --frames 300 > "$work/player.out" 2>&1 &
player_pid=$!
await_player_window "$work/player.out"

# Without a window manager the keyboard follows the pointer. Each step waits for the probe's line
# of the step before it, however slowly frames come; A stays down past the server's auto-repeat
# delay (660 ms) and at least five frames.
xdotool mousemove --window "$window" 100 100
xdotool keydown a
await_output "$work/player.out" '^KeyProbe: frame [0-9]* down A$'
sleep 1.2
await_output "$work/player.out" '^KeyProbe: frame [0-9]* held A$' 5
xdotool keyup a
await_output "$work/player.out" '^KeyProbe: frame [0-9]* up A$'
xdotool key Escape
await_output "$work/player.out" '^KeyProbe: frame [0-9]* up Escape$'

await_player_exit "$work/player.out"

# The probe's lines without their frames: each press and release once (a repeat would show a
# second press), A held through many frames, and Escape after A's release.
lines=$(grep '^KeyProbe: frame [0-9]* \(down\|up\|held\|gui\)' "$work/player.out" | sed 's/^KeyProbe: frame [0-9]* //')
counts=$(printf '%s\n' "$lines" | grep -v '^held A$' | sort | uniq -c | sed 's/^ *//')
expected="1 down A
1 down Escape
1 gui KeyDown A
1 gui KeyDown Escape
1 gui KeyUp A
1 gui KeyUp Escape
1 up A
1 up Escape"
held=$(printf '%s\n' "$lines" | grep -c '^held A$')
up_a=$(printf '%s\n' "$lines" | grep -n '^up A$' | cut -d: -f1)
down_escape=$(printf '%s\n' "$lines" | grep -n '^down Escape$' | cut -d: -f1)
if [ "$counts" != "$expected" ] || [ "$held" -lt 5 ] || [ "${up_a:-0}" -ge "${down_escape:-0}" ]; then
  echo "FAILED: the probe did not see one press and release of A (held $held frames), then of Escape"
  echo "expected:"; printf '%s\n' "$expected" | sed 's/^/  /'
  echo "got:"; printf '%s\n' "$counts" | sed 's/^/  /'
  echo "player output:"; cat "$work/player.out"
  exit 1
fi
echo "PASSED: A held $held frames and released, Escape tapped: one press and one release each"
