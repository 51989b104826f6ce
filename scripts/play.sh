#!/usr/bin/env bash
# Sets up the machine, builds the player and the game, and plays it against the local peers.
# The modes and variables are listed by --help (usage below). Each mode writes a folder of its own
# under KORVA_OUTPUT and ends by naming each file it left; the build's output goes to that
# folder's build.log and is shown only when the build fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The Debian Python the set-up gives Pillow and numpy: one earlier on PATH (pyenv's, say) lacks them.
python=python3
if [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
build="${KORVA_BUILD_DIR:-$root/build}"
jobs="${KORVA_JOBS:-$(nproc)}"
base="${KORVA_OUTPUT:-$build/play}"

usage() {
  cat <<EOF
usage: scripts/play.sh [mode] [player arguments]

Sets up the machine, builds the player and the game, and plays it. Modes:
  (none)           a new player signs up, then title, lobby, the ten-frame stage bowled by a
                   touch script, the result screen and the lobby again, headless  -> stage/
  --window         the same stage in an X11 window, the mouse as the finger    -> window/
  --match          an online match: two new players, five frames each, headless -> match/
  --match --window the match with a window per player, for two people          -> match/
  --lane           the bowling lane demo: one frame thrown and scored          -> lane/
  --examples       the widget kit's and plugins' examples by their touch script -> examples/
  --help, -h       this text

Other arguments go to the player (build/korva-player --help lists them).

Environment:
  KORVA_OUTPUT     the folder the modes' folders go in (default build/play)
  KORVA_BUILD_DIR  the build folder (default build)
  KORVA_JOBS       the build's parallel jobs (default: the number of cores)
  KORVA_FRAMES     the lane demo's frames (default 1320)

Ctrl-C stops every process the run started.
EOF
}

mode=stage
window=0
case "${1:-}" in
  --help|-h) usage; exit 0 ;;
  --lane) mode=lane; shift ;;
  --examples) mode=examples; shift ;;
  --match) mode=match; shift ;;
esac
for argument in "$@"; do
  if [ "$argument" = "--window" ]; then window=1; fi
done
if [ "$mode" = stage ] && [ $window = 1 ]; then mode=window; fi
output="$base/$mode"
mkdir -p "$output"
build_log="$output/build.log"

# Ctrl-C (or a SIGTERM) stops the step that runs, which stops what it started, then one line.
child=""
follower=""
# Set while a game run's driver runs: the drivers say so themselves (status 130) once they have
# stopped their players and peers.
driving=0
interrupted() {
  trap '' INT TERM
  local status=0
  if [ -n "$child" ]; then
    kill -TERM "$child" 2>/dev/null
    wait "$child" 2>/dev/null
    status=$?
  fi
  if [ -n "$follower" ]; then
    kill -TERM "$follower" 2>/dev/null
    wait "$follower" 2>/dev/null
  fi
  if [ $driving = 0 ] || [ $status -ne 130 ]; then echo "play: stopped by Ctrl-C; the run's files so far are in $output"; fi
  exit 130
}
trap interrupted INT TERM

# Runs a step in the background and waits for it, so that the trap above runs at once.
step() {
  "$@" &
  child=$!
  wait "$child"
  local status=$?
  child=""
  return $status
}

# Waits for the player started last (its pid), printing its steps as they come from what it
# writes (tools/GameRun/progress.py: a mode, and the log or folder to follow), with a line when
# nothing came for ten seconds; returns the player's status.
followed() {  # pid, mode, what to follow
  child=$1
  "$python" "$root/tools/GameRun/progress.py" "$2" "$3" "$child" &
  follower=$!
  wait "$child"
  local status=$?
  child=""
  wait "$follower"
  follower=""
  return $status
}

# The set-up and the build print their progress every ten seconds; their own output goes to the
# build log, shown only when they fail.
quiet_step() {  # what, command...
  local what=$1
  shift
  echo "play: $what (its output: $build_log)"
  "$@" >> "$build_log" 2>&1 &
  child=$!
  local started=$SECONDS told=$SECONDS
  while kill -0 "$child" 2>/dev/null; do
    sleep 1 &
    wait $! 2>/dev/null
    if [ $((SECONDS - told)) -ge 10 ] && kill -0 "$child" 2>/dev/null; then
      told=$SECONDS
      local last
      last=$(tail -c 2000 "$build_log" | tr '\r' '\n' | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1)
      echo "play: $what: ${last:+step ${last//[\[\]]/} }$((SECONDS - started)) s"
    fi
  done
  wait "$child"
  local status=$?
  child=""
  if [ $status -ne 0 ]; then
    tail -n 60 "$build_log"
    echo "play: $what failed (status $status); its whole output is in $build_log"
    exit $status
  fi
}

: > "$build_log"
quiet_step "setting up the machine" bash "$root/scripts/setup.sh"
quiet_step "configuring the build" cmake -S "$root" -B "$build" -G Ninja
case "$mode" in
  lane) targets=(korva-player korva_lane_content) ;;
  examples) targets=(korva-player korva_examples_content) ;;
  *) targets=(korva-player korva_game_setup korva_game_tables) ;;
esac
quiet_step "building the player and the content" cmake --build "$build" -j "$jobs" --target "${targets[@]}"

if [ "$mode" = lane ]; then
  frames="${KORVA_FRAMES:-1320}"
  rm -f "$output/lane.png" "$output/lane.wav" "$output/lane.log"
  echo "play: the lane demo runs for $frames frames"
  "$build/korva-player" --data "$build/LaneData" --frames "$frames" --screenshot "$output/lane.png" \
    --audio-wav "$output/lane.wav" "$@" > "$output/lane.log" 2>&1 &
  followed "$!" lane "$output/lane.log"
  status=$?
  if [ $status -ne 0 ]; then
    tail -n 40 "$output/lane.log"
    echo "play: the lane demo ended with status $status; its log: $output/lane.log"
    exit $status
  fi
  echo "play: the lane's last frame: $output/lane.png"
  echo "play: the lane's sound: $output/lane.wav"
  echo "play: the lane's log: $output/lane.log"
  echo "play: the build's output: $build_log"
  exit 0
fi

if [ "$mode" = examples ]; then
  rm -f "$output"/*.png "$output/examples.log"
  echo "play: the examples play by their touch script (Content/Examples/touches.txt)"
  # The touch script writes its screenshots into the current folder.
  (cd "$output" && exec "$build/korva-player" --data "$build/ExamplesData" \
    --touches "$root/Content/Examples/touches.txt" "$@") > "$output/examples.log" 2>&1 &
  followed "$!" examples "$output"
  status=$?
  if [ $status -ne 0 ]; then
    tail -n 40 "$output/examples.log"
    echo "play: the examples ended with status $status; their log: $output/examples.log"
    exit $status
  fi
  "$python" "$root/tools/GameRun/examples_shots.py" "$root/Content/Examples/touches.txt" "$output"
  echo "play: the examples' log: $output/examples.log"
  echo "play: the build's output: $build_log"
  exit 0
fi

# The table set the build made: build/GameTables/<the source's version>.
tables="$build/GameTables/$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' "$root/Content/Game/Tables/tables.json")"
driver="$root/tools/GameRun/stage_game.py"
if [ "$mode" = match ]; then driver="$root/tools/GameRun/match_game.py"; fi
driving=1
step "$python" "$driver" --player "$build/korva-player" --data "$build/GameData" \
  --setup "$root/Content/Game/GameSetup.txt" --tables "$tables" --output "$output" -- "$@"
status=$?
if [ $status -eq 130 ]; then exit 130; fi
echo "play: the build's output: $build_log"
exit $status
