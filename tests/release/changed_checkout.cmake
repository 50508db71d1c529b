# A release from a checkout with changes is refused, naming them, before it
# makes any file: an untracked file, then a changed one.
#   cmake -DSOURCE=dir -DWORK=dir -P changed_checkout.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND git clone --quiet ${SOURCE} ${WORK}/lstpaths COMMAND_ERROR_IS_FATAL ANY)
foreach(change "untracked.txt" "README.md")
  file(APPEND ${WORK}/lstpaths/${change} "a change\n")
  execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset release WORKING_DIRECTORY ${WORK}/lstpaths
                  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(status EQUAL 0 OR NOT log MATCHES "differs from its last commit" OR NOT log MATCHES "${change}"
     OR EXISTS ${WORK}/lstpaths/build/release-files)
    message(FATAL_ERROR "a release with ${change} changed was not refused (${status}):\n${log}")
  endif()
  execute_process(COMMAND git -C ${WORK}/lstpaths checkout -- . COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND git -C ${WORK}/lstpaths clean -fdq COMMAND_ERROR_IS_FATAL ANY)
endforeach()
