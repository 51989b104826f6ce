#!/usr/bin/env bash
# Sets up the machine, configures and builds everything, and runs every test through CTest.
# Exits non-zero when anything fails. Prints the time each stage took.
# CI=true or KORVA_STRICT=1 turns compiler warnings into errors. Without arguments, CI=true or
# KORVA_ASAN=1 also builds the native test programs below under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan) and runs each whole, shuffled.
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

# The sanitized variant: the engine's native test programs, each run whole and shuffled (the
# embedded runtime's own library is not instrumented, and leaks are not checked).
asan_programs=(test_core test_math test_baseclasses test_serializedfile test_image test_graphics test_meshes
               test_physicskit test_dynamics test_input test_web test_misc test_scripting)
if [ $# -eq 0 ] && { [ "${CI:-}" = "true" ] || [ "${KORVA_ASAN:-0}" = "1" ]; }; then
  asan_build="${KORVA_ASAN_BUILD_DIR:-$root/build-asan}"
  cmake -S "$root" -B "$asan_build" -G Ninja -DKORVA_SANITIZE=address,undefined -DKORVA_BUILD_BENCH=OFF
  cmake --build "$asan_build" -j "$jobs" --target "${asan_programs[@]}"
  stage "sanitized build"
  pattern="^($(IFS='|'; echo "${asan_programs[*]}"))\\.shuffled\$"
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$asan_build" --output-on-failure -j "$jobs" --timeout 900 -R "$pattern" || status=$?
  stage "sanitized tests"
fi
exit $status
