# The release made from the unpacked source tarball, where there is no git:
# its source date is debian/changelog's; given the first release's date, it
# makes every file of build/release-files again, byte for byte.
#   cmake -DSOURCE=dir -DVERSION=x.y.z -DWORK=dir -P from_source_tarball.cmake
include(${SOURCE}/cmake/source_files.cmake)
set(first ${SOURCE}/build/release-files)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND tar -xzf ${first}/lstpaths-${VERSION}.tar.gz -C ${WORK} COMMAND_ERROR_IS_FATAL ANY)
set(unpacked ${WORK}/lstpaths-${VERSION})

# Without git, the changelog's date.
unset(ENV{SOURCE_DATE_EPOCH})
lstpaths_source_date_epoch(${unpacked} changelog_epoch)
file(STRINGS ${SOURCE}/debian/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^.*>  " "" date "${trailer}")
execute_process(COMMAND date -u -d "${date}" +%s OUTPUT_VARIABLE expected OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT changelog_epoch STREQUAL expected)
  message(FATAL_ERROR "the unpacked tarball's source date is ${changelog_epoch}, not the changelog's ${expected}")
endif()

lstpaths_source_date_epoch(${SOURCE} epoch)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
                        ${CMAKE_COMMAND} --workflow --preset release
                WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status
                OUTPUT_FILE ${WORK}/release.log ERROR_FILE ${WORK}/release.log)
if(NOT status EQUAL 0)
  file(READ ${WORK}/release.log log)
  message(FATAL_ERROR "the release from the source tarball failed (${status}):\n${log}")
endif()
file(READ ${first}/SHA256SUMS sums)
file(READ ${unpacked}/build/release-files/SHA256SUMS again)
if(NOT sums STREQUAL again)
  message(FATAL_ERROR "the release from the source tarball differs:\n${sums}\nagainst\n${again}")
endif()
message(STATUS "the release from the source tarball is the same bytes:\n${again}")
