# The release made again from the same commit, in another folder, whose path
# holds a blank, later, in another time zone, under umask 077 and, where this
# runs as root, as another user, nobody (the first under the caller's): every
# file the same bytes as build/release-files. Where one differs, diffoscope
# (Debian's package of that name) shows why.
#   cmake -DSOURCE=dir -DWORK=dir [-DDIFFOSCOPE=diffoscope] -P reproducible.cmake
set(first ${SOURCE}/build/release-files)
if(NOT EXISTS ${first}/SHA256SUMS)
  message(FATAL_ERROR "no release in ${first}: run cmake --workflow --preset release first")
endif()
include(${SOURCE}/cmake/source_files.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# In the system's temporary folder, which every user can reach (the folders
# above this build need not be); removed once the releases compare equal.
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE base OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(copy "${base}/other folder/lstpaths")
file(MAKE_DIRECTORY ${base}/home)

# A clone of the commit (or, without git, a copy of the source files), made
# under the umask of the second build, so that its files are 0600 and 0700.
lstpaths_is_git_checkout(${SOURCE} git)
if(git)
  set(fetch "git clone --quiet --no-hardlinks '${SOURCE}' '${copy}'")
else()
  lstpaths_source_files(${SOURCE} files)
  list(JOIN files "\n" list_text)
  file(WRITE ${WORK}/files "${list_text}\n")
  set(fetch "mkdir -p '${copy}' && tar -C '${SOURCE}' -cf - -T '${WORK}/files' | tar -C '${copy}' -xf - --no-same-permissions")
endif()
execute_process(COMMAND sh -c "umask 077 && ${fetch}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_user "")
if(uid STREQUAL "0")
  execute_process(COMMAND id -u nobody OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND id -g nobody OUTPUT_VARIABLE group OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND chown -R ${user}:${group} ${base} COMMAND_ERROR_IS_FATAL ANY)
  set(as_user setpriv --reuid=${user} --regid=${group} --clear-groups)
  message(STATUS "the second release is made by nobody (${user}:${group}) in ${copy}")
else()
  message(STATUS "the second release is made by this user (another needs root) in ${copy}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati LC_ALL=C HOME=${base}/home
                        ${as_user} sh -c "umask 077 && cd '${copy}' && cmake --workflow --preset release"
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/release.log ERROR_FILE ${WORK}/release.log)
if(NOT status EQUAL 0)
  file(READ ${WORK}/release.log log)
  message(FATAL_ERROR "the second release, in ${copy}, failed (${status}):\n${log}")
endif()

set(second ${copy}/build/release-files)
file(GLOB names RELATIVE ${first} ${first}/*)
file(GLOB second_names RELATIVE ${second} ${second}/*)
list(SORT names)
list(SORT second_names)
if(NOT names STREQUAL second_names)
  message(FATAL_ERROR "the releases hold different files:\n  ${names}\n  ${second_names}")
endif()
set(differing "")
foreach(name IN LISTS names)
  file(SHA256 ${first}/${name} a)
  file(SHA256 ${second}/${name} b)
  if(a STREQUAL b)
    message(STATUS "same bytes: ${name} (${a})")
  else()
    list(APPEND differing ${name})
    if(DIFFOSCOPE)
      execute_process(COMMAND ${DIFFOSCOPE} --text - ${first}/${name} ${second}/${name}
                      OUTPUT_VARIABLE why ERROR_VARIABLE why)
    else()
      set(why "(no diffoscope to show why)")
    endif()
    message("${name} differs:\n${why}")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "not reproducible: ${differing} (the second release is in ${copy})")
endif()
file(REMOVE_RECURSE ${base})
