#!/usr/bin/env bash
# Sets up the machine, builds the player and the bowling lane's content, and runs the lane
# headless: one frame of bowling thrown and scored by the level's script. Writes the last frame
# as PNG and the sound as WAV (when the player can capture sound) and prints where both went.
# Extra arguments go to the player (for instance --window); KORVA_FRAMES sets the frame count
# (default 1320, both throws); KORVA_OUTPUT the folder for the PNG and the WAV (default build/play).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVA_BUILD_DIR:-$root/build}"
jobs="${KORVA_JOBS:-$(nproc)}"
frames="${KORVA_FRAMES:-1320}"
output="${KORVA_OUTPUT:-$build/play}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja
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
