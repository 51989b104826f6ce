#!/usr/bin/env bash
# Sets up the machine, configures and builds everything, and runs every test through CTest.
# Exits non-zero when anything fails. Prints the time each stage took.
# CI=true or KORVA_STRICT=1 turns compiler warnings into errors.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVA_BUILD_DIR:-$root/build}"
jobs="${KORVA_JOBS:-$(nproc)}"
strict=OFF
if [ "${CI:-}" = "true" ] || [ "${KORVA_STRICT:-0}" = "1" ]; then strict=ON; fi

stage_start=$SECONDS
stage() {
  echo "test.sh: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

bash "$root/scripts/setup.sh"
stage setup
cmake -S "$root" -B "$build" -G Ninja -DKORVA_WERROR="$strict"
stage configure
cmake --build "$build" -j "$jobs"
stage build
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 "$@" || status=$?
stage tests
exit $status
