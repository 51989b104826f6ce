# Builds the fuzz targets with clang (a separate project, Tests/Fuzz) and runs each briefly.
find_program(KORVA_CLANGXX NAMES clang++ clang++-14)
if(NOT KORVA_CLANGXX)
  message(STATUS "clang++ not found: the fuzz targets under Tests/Fuzz are not built or run")
  return()
endif()

set(KORVA_FUZZ_BINARY_DIR "${CMAKE_BINARY_DIR}/fuzz")
add_test(NAME fuzz.build
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}" "-DBINARY_DIR=${KORVA_FUZZ_BINARY_DIR}"
          "-DCLANGXX=${KORVA_CLANGXX}" -P "${CMAKE_CURRENT_LIST_DIR}/BuildFuzzTargets.cmake")
set_tests_properties(fuzz.build PROPERTIES FIXTURES_SETUP korva_fuzz_targets LABELS fuzz TIMEOUT 1200)

# A fixed number of runs each (a few seconds on a busy machine), from the committed seeds
# (Tests/Fuzz/corpus/<target>) and the same random seed; stdout (the engine's log) is closed to
# keep it quick. Leak detection is off: libFuzzer's own containers go through the engine's global
# operator new, whose blocks the leak checker cannot attribute. Longer runs: scripts/fuzz.sh.
foreach(target_and_runs IN ITEMS
    transfer_read_fuzzer|100000 serialized_file_read_fuzzer|15000 shell_settings_fuzzer|100000
    touch_script_fuzzer|75000 player_prefs_fuzzer|400 animation_curve_read_fuzzer|120000
    audio_decoder_fuzzer|10000 kinetra_constant_fuzzer|100000 transport_datagram_fuzzer|20000)
  string(REPLACE "|" ";" parts "${target_and_runs}")
  list(GET parts 0 target)
  list(GET parts 1 runs)
  add_test(NAME fuzz.${target}
    COMMAND "${CMAKE_COMMAND}" "-DTARGET=${KORVA_FUZZ_BINARY_DIR}/${target}"
            "-DWORK=${KORVA_FUZZ_BINARY_DIR}/work/${target}" "-DSEEDS=${CMAKE_CURRENT_LIST_DIR}/corpus/${target}"
            -DRUNS=${runs} -P "${CMAKE_CURRENT_LIST_DIR}/RunFuzzTarget.cmake")
  set_tests_properties(fuzz.${target} PROPERTIES FIXTURES_REQUIRED korva_fuzz_targets LABELS fuzz TIMEOUT 120
    WORKING_DIRECTORY "${KORVA_FUZZ_BINARY_DIR}" ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()

# The shader parser starts from our test shaders.
add_test(NAME fuzz.shader_parse_fuzzer
  COMMAND "${CMAKE_COMMAND}" "-DTARGET=${KORVA_FUZZ_BINARY_DIR}/shader_parse_fuzzer"
          "-DWORK=${KORVA_FUZZ_BINARY_DIR}/work/shader_parse_fuzzer"
          "-DSEEDS=${PROJECT_SOURCE_DIR}/Tests/External/facetry/Library/Shaders"
          -DRUNS=12000 -P "${CMAKE_CURRENT_LIST_DIR}/RunFuzzTarget.cmake")
set_tests_properties(fuzz.shader_parse_fuzzer PROPERTIES FIXTURES_REQUIRED korva_fuzz_targets LABELS fuzz TIMEOUT 120
  WORKING_DIRECTORY "${KORVA_FUZZ_BINARY_DIR}" ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
