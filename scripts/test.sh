#!/usr/bin/env bash
# Sets up the machine, configures and builds everything, and runs every test through CTest.
# Exits non-zero when anything fails. Prints the time each stage took.
# CI=true or KORVA_STRICT=1 turns compiler warnings into errors. Without arguments, CI=true also
# builds Release once (build-release, not run) and builds and runs the sanitized variants below
# (build-asan, build-tsan); KORVA_RELEASE=1, KORVA_ASAN=1 or KORVA_TSAN=1 asks for one of them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The Debian Python the set-up gives Pillow and numpy: one earlier on PATH (pyenv's, say) lacks them.
python=python3
if [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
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
# The tests' temporary files and folders go to a folder of this run's own (their TMPDIR): what
# is left in it at the end is a test that did not clean up after itself, and fails the run.
test_temporary=$(mktemp -d "${TMPDIR:-/tmp}/korva-test-run.XXXXXX")
# Mesa here makes OpenGL ES 1.1 contexts: the 1.x device tests must not skip for want of one.
export KORVA_REQUIRE_GLES1="${KORVA_REQUIRE_GLES1:-1}"
# Each CTest run writes its results for the report at the end (scripts/ctest_report.py).
reports=()
rm -f "$build/ctest-results.xml"
TMPDIR="$test_temporary" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 --output-junit "$build/ctest-results.xml" "$@" || status=$?
reports+=("$build/ctest-results.xml")
stage tests

# The Release build (-O3, where the compiler inlines and warns differently and the benchmarks are
# measured), without arguments under CI (or with KORVA_RELEASE=1): built once so that it keeps
# building, its tests not run, its folder removed again.
if [ $# -eq 0 ] && { [ "${CI:-}" = "true" ] || [ "${KORVA_RELEASE:-0}" = "1" ]; }; then
  release="$root/build-release"
  cmake -S "$root" -B "$release" -G Ninja -DKORVA_WERROR="$strict" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$release" -j "$jobs" || status=$?
  rm -rf "$release"
  stage "release build"
fi

# The sanitized variants, without arguments under CI (or with KORVA_ASAN=1 / KORVA_TSAN=1): each
# builds the engine's libraries once with its sanitizers in a folder of its own, links the named
# test programs against them, and runs the tests that match.
sanitized() {  # name, sanitizers, ctest pattern, programs...
  local name=$1 sanitizers=$2 pattern=$3
  shift 3
  local dir="$root/build-$name"
  cmake -S "$root" -B "$dir" -G Ninja -DKORVA_SANITIZE="$sanitizers" -DKORVA_BUILD_BENCH=OFF
  # The build runs the content builder, whose scripting runtime keeps its own blocks at exit:
  # leaks are checked by the tests that ask for it (label leaks), not by every program.
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$dir" -j "$jobs" --target "$@" || { status=1; stage "$name build"; return; }
  rm -f "$dir/ctest-results.xml"
  stage "$name build"
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1:suppressions="$root/scripts/tsan-suppressions.txt" \
    TMPDIR="$test_temporary" ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 -R "$pattern" \
      --output-junit "$dir/ctest-results.xml" || status=$?
  reports+=("$dir/ctest-results.xml")
  stage "$name tests"
}
all_sanitized=0
if [ $# -eq 0 ] && [ "${CI:-}" = "true" ]; then all_sanitized=1; fi

# AddressSanitizer and UndefinedBehaviorSanitizer: the native test programs, each run whole and
# shuffled (the embedded runtime's own library is not instrumented, and leaks are not checked);
# the fuzz targets built on the engine's libraries (their fixed number of cases); the leak
# checks of a short player run and a content build; and the humanoid level's player runs (a human
# avatar rebound mid-play and between recording and playback, with and without workers).
asan_programs=(test_core test_math test_baseclasses test_serializedfile test_image test_graphics test_meshes
               test_physicskit test_dynamics test_input test_web test_misc test_scripting test_camera test_gui
               test_shaders test_gfxdevice test_text test_animation test_animation_component test_audio
               test_audiokit test_services test_mono test_script_api test_kinetra test_particles)
asan_fuzz_targets=(player_load_fuzzer scene_build_fuzzer font_fuzzer resource_image_fuzzer web_stream_fuzzer
                   service_settings_fuzzer navmesh_set_fuzzer image_decode_fuzzer obj_mesh_fuzzer http_response_fuzzer
                   movie_read_fuzzer)
if [ $all_sanitized = 1 ] || { [ $# -eq 0 ] && [ "${KORVA_ASAN:-0}" = "1" ]; }; then
  sanitized asan address,undefined \
    "^(($(IFS='|'; echo "${asan_programs[*]}"))\.shuffled|fuzz\.($(IFS='|'; echo "${asan_fuzz_targets[*]}"))(\..*)?|EndToEnd\.[A-Za-z]*Leaks|EndToEnd\.HumanoidRun)\$" \
    "${asan_programs[@]}" "${asan_fuzz_targets[@]}" korva-player korva-contentbuilder korva_landscape_content korva_humanoid_content
fi

# ThreadSanitizer: what runs on more than one thread (threads, jobs and mutexes; serialized
# files loaded on the loading thread; property names converted there; the preload manager
# against the main thread's integration; the light culling job of deferred lighting; skinned cloth
# simulated in its scenes' jobs; particle systems simulated in jobs, with sub-emitters; animators
# evaluated and written back as jobs, with and without workers and beside a thread entering
# objects into the ID map, whose look-ups on the main thread run beside it too, in a program that
# embeds the scripting runtime; procedural materials' cache marks and presets beside their worker;
# a web request's stream seeked from another thread while its clip changes; script assets and
# caches made on a loading thread beside the main thread's lookups and adds; the humanoid level's
# player runs).
tsan_pattern='^(test_serializedfile\.shuffled|(JobScheduler[A-Za-z]*|Mutex|Semaphore[A-Za-z]*|Thread)Test\.|PropertyNameThreads\.|PreloadManagerTest\.|PluginMessageQueueThreads\.|DeferredLightCulling\.|SkinnedCloth[A-Za-z]*Test\.|ParticleTest\.(ResultsDoNotDependOnTheWorkerCount|DeathAndBirthSubEmitters)|Animator\.(PassesWriteTheSameWithAndWithoutWorkers|WriteBackRunsBesideAThreadEnteringObjects|PassesAndLookUpsRunBesideAThreadEnteringObjects)|ProceduralTest\.CacheMarksAndPresetsRunBesideTheWorker$|AudioTest\.SeekingAStreamWhileTheRequestsClipChangesIsSafe$|ScriptingRegistries\.|EndToEnd\.HumanoidRun$)'
if [ $all_sanitized = 1 ] || { [ $# -eq 0 ] && [ "${KORVA_TSAN:-0}" = "1" ]; }; then
  sanitized tsan thread "$tsan_pattern" test_core test_serializedfile test_gfxdevice test_misc test_camera test_dynamics test_particles test_animation_component test_procedural test_audio test_mono \
    korva-player korva_humanoid_content
fi
left=$(find "$test_temporary" -mindepth 1 -maxdepth 1 | sort)
if [ -n "$left" ]; then
  echo "test.sh: the tests left $(echo "$left" | wc -l) entries in their temporary folder $test_temporary:"
  echo "$left" | head -40
  status=1
else
  rmdir "$test_temporary"
fi
# The failed tests last, each with the tail of its output, so that the report's end names them.
if [ $status -ne 0 ]; then "$python" "$root/scripts/ctest_report.py" "${reports[@]}"; fi
exit $status
