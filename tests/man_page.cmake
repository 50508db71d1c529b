# The man page renders without a warning, names this version, and shows every
# message of the tool exactly.
#   cmake -DMAN=man -DPAGE=build/compressed/lstpaths.1 -DVERSION=x.y.z -DCHANGELOG=debian/changelog
#         -P man_page.cmake
# and the Debian changelog names the same version, written once in project().
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=200 LC_ALL=C.UTF-8
                        "${MAN}" --warnings -l "${PAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings: status ${status}\n${warnings}")
endif()
foreach(text "lstpaths ${VERSION}"
             "Invalid command.  Usage: lstpaths outfile.ext"
             "ERROR.  Cannot open outfile"
             "ERROR.  Not enough memory"
             "ERROR.  Cannot read korvex.vdx"
             "ERROR.  Cannot write outfile"
             "MIT license")
  string(FIND "${page}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the rendered page lacks \"${text}\"")
  endif()
endforeach()
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^lstpaths \\(${VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins \"${first}\", not with version ${VERSION}")
endif()
