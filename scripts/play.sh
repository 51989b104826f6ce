#!/usr/bin/env bash
# Sets up the machine, builds the player and the sample bundle, and runs the player headless on
# it for a set number of frames. Extra arguments go to the player (for instance --window or
# --screenshot frame.png); KORVA_FRAMES sets the frame count (default 300).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVA_BUILD_DIR:-$root/build}"
jobs="${KORVA_JOBS:-$(nproc)}"
frames="${KORVA_FRAMES:-300}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" -j "$jobs" --target korva-player korva_sample_bundle
exec "$build/korva-player" --data "$build/Data" --frames "$frames" "$@"
