# cmake -DTARGET=<program> -DWORK=<dir> -DSEEDS=<dir> -DRUNS=<count> -P RunFuzzTarget.cmake
# A short run from the committed seeds. New inputs go to a fresh work folder, so every run starts
# from the same corpus and the seed folder is never written. A fixed number of runs from a fixed
# random seed, not a time budget: how far a timed run gets depends on the machine's load, so
# whether it reaches a failing input did too.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(corpora "${WORK}")
if(IS_DIRECTORY "${SEEDS}")
  list(APPEND corpora "${SEEDS}")
endif()
# Failing inputs (crash-, oom-, timeout-, leak-, slow-unit-) are kept next to the work folder.
set(artifacts "${WORK}-failures")
file(MAKE_DIRECTORY "${artifacts}")
file(GLOB before "${artifacts}/*")
execute_process(
  COMMAND "${TARGET}" ${corpora} -runs=${RUNS} -seed=1 -close_fd_mask=1 -malloc_limit_mb=256
          "-artifact_prefix=${artifacts}/"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB after "${artifacts}/*")
  if(before)
    list(REMOVE_ITEM after ${before})
  endif()
  if(after)
    string(REPLACE ";" "\n  " after "${after}")
    message(FATAL_ERROR "${TARGET} found a failing input (exit ${result}):\n  ${after}")
  endif()
  message(FATAL_ERROR "${TARGET} failed (exit ${result}) and wrote no failing input")
endif()
