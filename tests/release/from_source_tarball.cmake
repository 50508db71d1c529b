# The release made from the unpacked source tarball, where there is no git:
# the date it carries is the first release's, and by default it makes every
# file of build/release-files again, byte for byte. Before that, with a
# file the tarball does not hold, or one of its files changed, it is
# refused, naming the file, before it makes any file.
#   cmake -DSOURCE=dir -DVERSION=x.y.z -DWORK=dir -P from_source_tarball.cmake
include(${SOURCE}/cmake/source_files.cmake)
set(first ${SOURCE}/build/release-files)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND tar -xzf ${first}/lstpaths-${VERSION}.tar.gz -C ${WORK} COMMAND_ERROR_IS_FATAL ANY)
set(unpacked ${WORK}/lstpaths-${VERSION})
unset(ENV{SOURCE_DATE_EPOCH})
lstpaths_source_date_epoch(${SOURCE} epoch)
lstpaths_source_date_epoch(${unpacked} tarball_epoch)
if(NOT tarball_epoch STREQUAL epoch)
  message(FATAL_ERROR "the unpacked tarball's source date is ${tarball_epoch}, not the release's ${epoch}")
endif()
execute_process(COMMAND sha256sum --check --quiet --strict SOURCES.SHA256 WORKING_DIRECTORY ${unpacked}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "sha256sum -c SOURCES.SHA256 fails in the unpacked tarball (${status})")
endif()

function(release out_status out_log)
  execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset release
                  WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status
                  OUTPUT_FILE ${WORK}/release.log ERROR_FILE ${WORK}/release.log)
  file(READ ${WORK}/release.log log)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

foreach(change "README.md~" "README.md")
  file(READ ${unpacked}/README.md readme)
  file(APPEND ${unpacked}/${change} "a change\n")
  release(status log)
  if(status EQUAL 0 OR NOT log MATCHES "the sources differ from the last commit" OR NOT log MATCHES "${change}"
     OR EXISTS ${unpacked}/build/release-files)
    message(FATAL_ERROR "a release with ${change} changed was not refused (${status}):\n${log}")
  endif()
  file(REMOVE ${unpacked}/README.md~)
  file(WRITE ${unpacked}/README.md "${readme}")
endforeach()

release(status log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the release from the source tarball failed (${status}):\n${log}")
endif()
file(READ ${first}/SHA256SUMS sums)
file(READ ${unpacked}/build/release-files/SHA256SUMS again)
if(NOT sums STREQUAL again)
  message(FATAL_ERROR "the release from the source tarball differs:\n${sums}\nagainst\n${again}")
endif()
message(STATUS "the release from the source tarball is the same bytes:\n${again}")
