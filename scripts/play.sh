#!/usr/bin/env bash
# Sets up the machine, builds the player and the game, and plays the game headless against the
# local peers (tools/GameRun/stage_game.py): a new player signs up, then start-up, title, lobby,
# the ten-frame stage bowled by its touch script, the result screen and back to the lobby. Prints
# the score sheet (each frame's rolls and running total, then "score: N") and where the result
# screen's PNG, the game's WAV and its log went (KORVA_OUTPUT, default build/play).
#
# scripts/play.sh --lane [player arguments] runs the bowling lane demo instead: one frame thrown
# and scored by the level's script (KORVA_FRAMES frames, default 1320), its last frame as PNG and
# its sound as WAV. Other arguments go to the player (for instance --window).
#
# scripts/play.sh --examples [player arguments] plays the examples' levels (Content/Examples) by
# their touch script: the widget kit's drag-and-drop, the tween examples, the store plugin's test
# screen, the inventory and chat, and the test panels; their screenshots and log go to KORVA_OUTPUT.
#
# scripts/play.sh --match [player arguments] plays an online match on this machine instead
# (tools/GameRun/match_game.py): two new players sign up, are paired by the game-server peer and
# bowl five frames each by touch script; prints both players' sheets and results. With --window
# each player gets a window of its own and two people play.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVA_BUILD_DIR:-$root/build}"
jobs="${KORVA_JOBS:-$(nproc)}"
output="${KORVA_OUTPUT:-$build/play}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja

if [ "${1:-}" = "--lane" ]; then
  shift
  frames="${KORVA_FRAMES:-1320}"
  cmake --build "$build" -j "$jobs" --target korva-player korva_lane_content
  mkdir -p "$output"
  screenshot="$output/lane.png"
  wav="$output/lane.wav"
  capture=(--screenshot "$screenshot")
  if "$build/korva-player" --help 2>&1 | grep -q -- "--audio-wav"; then
    capture+=(--audio-wav "$wav")
  else
    wav=""
  fi
  "$build/korva-player" --data "$build/LaneData" --frames "$frames" "${capture[@]}" "$@"
  echo "play: the last frame is in $screenshot"
  if [ -n "$wav" ]; then
    echo "play: the sound is in $wav"
  else
    echo "play: this player cannot capture sound, so no WAV was written"
  fi
  exit 0
fi

if [ "${1:-}" = "--examples" ]; then
  shift
  cmake --build "$build" -j "$jobs" --target korva-player korva_examples_content
  mkdir -p "$output"
  cd "$output"
  "$build/korva-player" --data "$build/ExamplesData" --touches "$root/Content/Examples/touches.txt" "$@" > examples.log 2>&1
  echo "play: the examples' screenshots (dragged.png, tween-a.png, store.png, inventory-stored.png, chat.png and the rest) are in $output"
  echo "play: their log is in $output/examples.log"
  exit 0
fi

cmake --build "$build" -j "$jobs" --target korva-player korva_game_setup korva_game_tables
# The table set the build made: build/GameTables/<the source's version>.
tables="$build/GameTables/$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' "$root/Content/Game/Tables/tables.json")"
if [ "${1:-}" = "--match" ]; then
  shift
  exec python3 "$root/tools/GameRun/match_game.py" --player "$build/korva-player" --data "$build/GameData" \
    --setup "$root/Content/Game/GameSetup.txt" --tables "$tables" --output "$output" -- "$@"
fi
python3 "$root/tools/GameRun/stage_game.py" --player "$build/korva-player" --data "$build/GameData" \
  --setup "$root/Content/Game/GameSetup.txt" --tables "$tables" --output "$output" -- "$@"
