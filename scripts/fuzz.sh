#!/usr/bin/env bash
# Long fuzzing runs, not part of CI: builds the fuzz targets with clang and runs each for
# KORVA_FUZZ_SECONDS (default 600) from the committed seeds, KORVA_FUZZ_JOBS at a time, keeping
# what it finds under build/fuzz/long/<target>; without target names it runs every one. Then the
# targets built on the engine's libraries (Tests/Fuzz/DrivenFuzzTargets.cmake) run their CTest
# commands for as long (scripts/fuzz_driven.py, KORVA_FUZZ_JOBS at a time, of them at most
# KORVA_FUZZ_PLAYER_JOBS whole players), with a seed of the clock (KORVA_FUZZ_SEED to replay one);
# with KORVA_FUZZ_BUILD_DIR=build-asan (made by KORVA_ASAN=1 bash scripts/test.sh) they run
# sanitized. Failing inputs are left in <build>/fuzz-driven, each case's output in its
# long-<case>.log. KORVA_FUZZ_JOBS defaults to one per GiB of the memory available at the start,
# at most one per core.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVA_BUILD_DIR:-$root/build}/fuzz"
seconds="${KORVA_FUZZ_SECONDS:-600}"
available_gib=$(( $(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / 1048576 ))
jobs="${KORVA_FUZZ_JOBS:-$(( available_gib < 1 ? 1 : (available_gib < $(nproc) ? available_gib : $(nproc)) ))}"
cmake "-DSOURCE_DIR=$root/Tests/Fuzz" "-DBINARY_DIR=$build" "-DCLANGXX=$(command -v clang++ || command -v clang++-14)" \
  -P "$root/Tests/Fuzz/BuildFuzzTargets.cmake"
targets=("$@")
every=0
if [ ${#targets[@]} -eq 0 ]; then
  # Every target the fuzz project builds, then the driven ones.
  every=1
  mapfile -t targets < <(cd "$build" && find . -maxdepth 1 -type f -executable -name '*_fuzzer' -printf '%f\n' | sort)
fi
status=0
fuzz_one() {
  local target="$1" work="$build/long/$1"
  mkdir -p "$work"
  local seeds=()
  [ -d "$root/Tests/Fuzz/corpus/$target" ] && seeds=("$root/Tests/Fuzz/corpus/$target")
  [ "$target" = shader_parse_fuzzer ] && seeds=("$root/Tests/External/facetry/Library/Shaders")
  echo "fuzz.sh: $target for $seconds s"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$build/$target" "$work" "${seeds[@]}" \
     -max_total_time="$seconds" -close_fd_mask=1 -malloc_limit_mb=256 > "$build/long/$target.log" 2>&1) ||
    { echo "fuzz.sh: $target failed; the input is in $work, its output in $build/long/$target.log"; return 1; }
  echo "fuzz.sh: $target: $(grep -E '^(#[0-9]+|Done [0-9]+ runs)' "$build/long/$target.log" | tail -n 1)"
}
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
if [ "$every" = 1 ] || [ "${KORVA_FUZZ_DRIVEN:-0}" = "1" ]; then
  driven_build="${KORVA_FUZZ_BUILD_DIR:-${KORVA_BUILD_DIR:-$root/build}}"
  echo "fuzz.sh: the driven targets in $driven_build for $seconds s each"
  # Their CTest commands, run outside CTest: its timeout for the short runs would end them.
  python3 "$root/scripts/fuzz_driven.py" "$driven_build" \
    '^fuzz\.(player_load|scene_build|font|resource_image|web_stream|service_settings|navmesh_set|image_decode|obj_mesh|http_response|movie_read)_fuzzer' \
    "$seconds" "$jobs" || status=1
fi
exit $status
