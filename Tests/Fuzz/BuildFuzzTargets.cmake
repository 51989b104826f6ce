# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DCLANGXX=... -P BuildFuzzTargets.cmake
# Configures and builds the fuzz project; a failure fails the calling test.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G Ninja "-DCMAKE_CXX_COMPILER=${CLANGXX}"
  RESULT_VARIABLE configureResult)
if(NOT configureResult EQUAL 0)
  message(FATAL_ERROR "Configuring the fuzz targets failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" -j4 RESULT_VARIABLE buildResult)
if(NOT buildResult EQUAL 0)
  message(FATAL_ERROR "Building the fuzz targets failed")
endif()
