# The behaviours table's reader refuses, on every host it reads for, a row
# with a key, a host or a selector it does not know, and decodes the same
# row written right.
#   cmake -DBEHAVIOUR_ROW=behaviour_row -DWORK=dir -P behaviour_row_refuses.cmake
cmake_minimum_required(VERSION 3.25)
set(good "hosts posix windows dosbox dosbox-x\nfile korvex.vdx C:\\<CRLF>A.ZIP<CRLF>\nrun out.lst\nrun@dos OUT.LST\nstatus 0\nconsole\n")
# Each wrong row: what is changed in the good one, and the reader's words.
set(wrong_rows
    "console|consol|no key 'consol'"
    "dosbox-x|dosbox_x|no host 'dosbox_x'"
    "run@dos|run@dosbox_x|no host 'dosbox_x'"
    "run@dos|run@windows,doss|no host 'doss'"
    "status 0|status 2|a row needs one status")
set(failures 0)
foreach(host posix windows dosbox dosbox-x)
  file(REMOVE_RECURSE "${WORK}")
  file(WRITE "${WORK}/behaviours/good.txt" "${good}")
  execute_process(COMMAND "${BEHAVIOUR_ROW}" decode "${WORK}/behaviours/good.txt" ${host} "C:\\DIR" "${WORK}/good"
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/good/row.cmake")
    message(SEND_ERROR "${host}: the good row is refused: ${error}")
  endif()
  foreach(wrong ${wrong_rows})
    string(REPLACE "|" ";" wrong "${wrong}")
    list(GET wrong 0 from)
    list(GET wrong 1 to)
    list(GET wrong 2 words)
    string(REPLACE "${from}" "${to}" row "${good}")
    file(REMOVE_RECURSE "${WORK}/behaviours")
    file(WRITE "${WORK}/behaviours/wrong.txt" "${row}")
    foreach(mode list decode)
      if(mode STREQUAL "list")
        set(args "${WORK}/behaviours" ${host})
      else()
        set(args "${WORK}/behaviours/wrong.txt" ${host} "C:\\DIR" "${WORK}/wrong")
      endif()
      execute_process(COMMAND "${BEHAVIOUR_ROW}" ${mode} ${args} RESULT_VARIABLE status
                      OUTPUT_VARIABLE output ERROR_VARIABLE error)
      string(FIND "${error}" "${words}" found)
      if(NOT status EQUAL 1 OR found LESS 0 OR EXISTS "${WORK}/wrong")
        message(SEND_ERROR "${host}, ${mode}: '${to}' gave status ${status} and '${error}', not \"${words}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
