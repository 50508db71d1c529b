# A release from a checkout with changes is refused, naming them, before it
# makes any file: an untracked file, a changed one, and changed ones that
# an index flag hides from git status.
#   cmake -DSOURCE=dir -DWORK=dir -P changed_checkout.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND git clone --quiet ${SOURCE} ${WORK}/lstpaths COMMAND_ERROR_IS_FATAL ANY)
foreach(case "untracked.txt:" "README.md:" "README.md:--assume-unchanged" "LICENSE:--skip-worktree")
  string(REPLACE ":" ";" fields "${case}")
  list(GET fields 0 change)
  list(GET fields 1 flag)
  file(APPEND ${WORK}/lstpaths/${change} "a change\n")
  if(flag)
    execute_process(COMMAND git -C ${WORK}/lstpaths update-index ${flag} ${change} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND git -C ${WORK}/lstpaths status --porcelain OUTPUT_VARIABLE shown)
    if(NOT shown STREQUAL "")
      message(FATAL_ERROR "git status still shows the change under ${flag}:\n${shown}")
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset release WORKING_DIRECTORY ${WORK}/lstpaths
                  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(status EQUAL 0 OR NOT log MATCHES "sources differ from the last commit" OR NOT log MATCHES "${change}"
     OR EXISTS ${WORK}/lstpaths/build/release-files)
    message(FATAL_ERROR "a release with ${change} changed (${flag}) was not refused (${status}):\n${log}")
  endif()
  execute_process(COMMAND git -C ${WORK}/lstpaths update-index --no-assume-unchanged --no-skip-worktree LICENSE README.md
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND git -C ${WORK}/lstpaths checkout -- . COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND git -C ${WORK}/lstpaths clean -fdq COMMAND_ERROR_IS_FATAL ANY)
endforeach()
