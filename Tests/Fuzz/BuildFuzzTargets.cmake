# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DCLANGXX=... -P BuildFuzzTargets.cmake
# Configures and builds the fuzz project; a failure fails the calling test.
# Through ccache when there is one, as the main build: every landing and CI run builds this again.
find_program(CCACHE_PROGRAM ccache)
set(launcher)
if(CCACHE_PROGRAM)
  set(launcher "-DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G Ninja "-DCMAKE_CXX_COMPILER=${CLANGXX}" ${launcher}
  RESULT_VARIABLE configureResult)
if(NOT configureResult EQUAL 0)
  message(FATAL_ERROR "Configuring the fuzz targets failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" -j4 RESULT_VARIABLE buildResult)
if(NOT buildResult EQUAL 0)
  message(FATAL_ERROR "Building the fuzz targets failed")
endif()
