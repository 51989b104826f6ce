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

# A few seconds each, from the same seed; stdout (the engine's log) is closed to keep it quick.
# Leak detection is off: libFuzzer's own containers go through the engine's global operator new,
# whose blocks the leak checker cannot attribute.
foreach(target IN ITEMS transfer_read_fuzzer serialized_file_read_fuzzer animation_curve_read_fuzzer)
  add_test(NAME fuzz.${target}
    COMMAND "${KORVA_FUZZ_BINARY_DIR}/${target}" -max_total_time=5 -seed=1 -close_fd_mask=1 -malloc_limit_mb=256)
  set_tests_properties(fuzz.${target} PROPERTIES FIXTURES_REQUIRED korva_fuzz_targets LABELS fuzz TIMEOUT 120
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()

# The shader parser starts from our test shaders; new inputs go to a scratch corpus in the build.
set(KORVA_SHADER_FUZZ_CORPUS "${KORVA_FUZZ_BINARY_DIR}/shader_parse_corpus")
file(MAKE_DIRECTORY "${KORVA_SHADER_FUZZ_CORPUS}")
add_test(NAME fuzz.shader_parse_fuzzer
  COMMAND "${KORVA_FUZZ_BINARY_DIR}/shader_parse_fuzzer" -max_total_time=5 -seed=1 -close_fd_mask=1 -malloc_limit_mb=256
          "-artifact_prefix=${KORVA_FUZZ_BINARY_DIR}/" "${KORVA_SHADER_FUZZ_CORPUS}" "${PROJECT_SOURCE_DIR}/Tests/External/facetry/Library/Shaders")
set_tests_properties(fuzz.shader_parse_fuzzer PROPERTIES FIXTURES_REQUIRED korva_fuzz_targets LABELS fuzz TIMEOUT 120
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
