# The few-MB listing of the DOS case large_listing, converted by this host's
# build: its path list must be the model's, as the DOS case's is, so every
# host gives the same bytes for it.
#   cmake -DLSTPATHS=lstpaths [-DEMULATOR=qemu-arm;...] -DMAKE_TEST_LISTING=make_test_listing -DWORK=dir
#         -P large_listing.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${EMULATOR} "${MAKE_TEST_LISTING}" 3 7 "${WORK}/korvex.vdx" "${WORK}/expected.lst"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${EMULATOR} "${LSTPATHS}" out.lst WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "lstpaths ended with status ${status} and wrote \"${output}\"")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/out.lst" "${WORK}/expected.lst"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the path list of the large listing is not the model's")
endif()
file(SIZE "${WORK}/out.lst" size)
message(STATUS "the large listing's path list: ${size} bytes, the model's")
file(REMOVE_RECURSE "${WORK}")
