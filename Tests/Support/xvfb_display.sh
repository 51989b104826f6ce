# Sourced by the windowed player's tests: a scratch folder $work, a private Xvfb display and the
# player's window on it; the player the test starts (its pid in player_pid), Xvfb and the folder go
# when the test exits. Exits 77 (skipped) without Xvfb or xdotool.

for tool in Xvfb xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs packages xvfb and xdotool)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
player_pid=
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb on a display number it finds free itself (tests running at once never share one),
# sets xvfb_pid and exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local display=
  for _ in $(seq 100); do
    display=$(tr -d '[:space:]' < "$work/display")
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2> /dev/null || { echo "FAILED: Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
  done
  [ -n "$display" ] || { echo "FAILED: Xvfb named no display"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$display"
}

# Sets window to the player's window once it is shown and the engine has loaded its first level
# (events sent during loading would reach the engine together in its first frame; the assembly
# reload is the last start-up line). $1: the file the player's output goes to.
await_player_window() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^korva-player$' | head -n 1)
  [ -n "$window" ] || { echo "FAILED: no player window appeared"; cat "$1"; exit 1; }
  for _ in $(seq 200); do
    grep -q '^- Completed reload' "$1" && break
    sleep 0.1
  done
  sleep 1
}

# Waits until the player's output has at least $3 (default 1) lines matching the grep pattern $2:
# a step of the test goes on once the engine has seen the last one, however slowly frames come.
# Fails the test when the player ends first or nothing comes within two minutes. $1: its output.
await_output() {
  local wanted=${3:-1} running
  for _ in $(seq 1200); do
    running=0
    kill -0 "$player_pid" 2> /dev/null && running=1
    [ "$(grep -c -- "$2" "$1")" -ge "$wanted" ] && return 0
    [ $running = 1 ] || { echo "FAILED: the player ended before its output showed '$2'"; cat "$1"; exit 1; }
    sleep 0.1
  done
  echo "FAILED: the player's output did not show '$2' within two minutes"; cat "$1"; exit 1
}

# Waits for the player's run to end; fails the test unless it exited with 0. $1: its output file.
await_player_exit() {
  wait "$player_pid"
  local status=$?
  player_pid=
  if [ "$status" -ne 0 ]; then
    echo "FAILED: the player exited with $status"
    cat "$1"
    exit 1
  fi
}
