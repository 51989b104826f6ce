# cmake -DTARGET=<program> -DWORK=<dir> -DSEEDS=<dir> -P RunFuzzTarget.cmake
# A short run from the committed seeds. New inputs go to a fresh work folder, so every run starts
# from the same corpus and the seed folder is never written.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(corpora "${WORK}")
if(IS_DIRECTORY "${SEEDS}")
  list(APPEND corpora "${SEEDS}")
endif()
execute_process(
  COMMAND "${TARGET}" ${corpora} -max_total_time=5 -seed=1 -close_fd_mask=1 -malloc_limit_mb=256
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} found a failing input (exit ${result}); it is in the current folder as crash-*")
endif()
