# One static library per engine area. Sources are the .cpp files of the listed folders
# (relative to the source root), so adding a file to an area needs no edit here.
function(korva_add_area name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;COMPILE_OPTIONS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS A_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_COMPILE_OPTIONS)
    target_compile_options(${name} PRIVATE ${A_COMPILE_OPTIONS})
  endif()
endfunction()

# A GoogleTest program from the .cpp files of the listed test folders; every test is
# registered with CTest under its own name. LABELS tags them (ctest -L / -LE). The whole program
# runs once more in a shuffled order ("<name>.shuffled", label "shuffle"), so state one test leaks
# into another shows up; GoogleTest prints the seed, and --gtest_random_seed=N replays it.
function(korva_add_test name)
  cmake_parse_arguments(T "" "" "DIRS;SOURCES;LIBS;LABELS" ${ARGN})
  set(sources ${T_SOURCES})
  foreach(dir IN LISTS T_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.shuffled PROPERTIES LABELS "shuffle;${T_LABELS}")
endfunction()
