# The sources of a release, defined once: the files git tracks (or, in an
# unpacked source tarball, which has no git, every file but build output),
# and the time every archive records, SOURCE_DATE_EPOCH: the last commit's
# date unless it is set, or debian/changelog's date without git.
#
# As a script, one archive of those files, the same bytes from the same
# sources whatever the folder, the time, TZ and umask:
#   cmake -DSOURCE=dir -DOUTPUT=file.tar.gz|FILE.ZIP [-DPREFIX=folder/] -P source_files.cmake
# Included, it gives the functions alone.
cmake_minimum_required(VERSION 3.25)

# Whether ${source} is the top of a git checkout (not merely inside one).
function(lstpaths_is_git_checkout source out)
  set(${out} NO PARENT_SCOPE)
  find_program(GIT_PROGRAM git)
  if(GIT_PROGRAM)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source}" real)
      if(top STREQUAL real)
        set(${out} YES PARENT_SCOPE)
      endif()
    endif()
  endif()
endfunction()

# SOURCE_DATE_EPOCH as set, else from the last commit, else from the
# changelog's trailer line (" -- name <mail>  Tue, 22 Dec 2026 12:00:00 +0000").
function(lstpaths_source_date_epoch source out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  lstpaths_is_git_checkout(${source} git)
  if(git)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(STRINGS ${source}/debian/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^.*>  " "" date "${trailer}")
    execute_process(COMMAND date -u -d "${date}" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no source date from ${source} (${epoch})")
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# The source files, relative to ${source}, sorted.
function(lstpaths_source_files source out)
  lstpaths_is_git_checkout(${source} git)
  if(git)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} -c core.quotePath=off ls-files
                    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" files "${listed}")
    list(FILTER files EXCLUDE REGEX "^$")
  else()
    file(GLOB_RECURSE files RELATIVE ${source} ${source}/*)
    list(FILTER files EXCLUDE REGEX "^(build|obj-[^/]*)/|/node_modules/|^debian/(\\.debhelper|lstpaths|tmp)/|^debian/(files|debhelper-build-stamp|[^/]*\\.substvars)$")
  endif()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Whether the checkout differs from its last commit, as a list of the
# changed and untracked files (empty when it does not, or without git).
function(lstpaths_source_changes source out)
  set(${out} "" PARENT_SCOPE)
  lstpaths_is_git_checkout(${source} git)
  if(git)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} status --porcelain --untracked-files=all
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${changes}" PARENT_SCOPE)
  endif()
endfunction()

# An archive of the files ${members} (paths under ${stage}), tar.gz or zip
# by the name's end, the same bytes whatever the folder, the time, TZ, umask
# and user: modes made 0644 or 0755 (a clone made under umask 077 holds 0600
# files), members in name order, owned by 0 (a zip records no owner at all),
# dated ${epoch}. A tar.gz holds files only, so that unpacking onto a prefix
# changes no folder already there; a zip, which unpacks into a folder of its
# own, their folders as well, as unzipping tools expect.
function(lstpaths_archive stage members output epoch)
  execute_process(COMMAND chmod -R u+rw,go-w,a+rX ${stage} COMMAND_ERROR_IS_FATAL ANY)
  if(output MATCHES "\\.(zip|ZIP)$")
    foreach(member IN LISTS members)
      string(REGEX MATCHALL "[^/]+/" parts "${member}")
      set(folder "")
      foreach(part IN LISTS parts)
        string(APPEND folder ${part})
        list(APPEND members ${folder})
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES members)
  endif()
  list(SORT members)
  list(JOIN members "\n" list_text)
  file(WRITE ${output}.members "${list_text}\n")
  get_filename_component(name ${output} NAME)
  file(REMOVE ${output})
  if(name MATCHES "\\.tar\\.gz$")
    string(REGEX REPLACE "\\.gz$" "" tar ${output})
    execute_process(COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner
                            --mtime=@${epoch} --no-recursion -C ${stage} -cf ${tar} -T ${output}.members
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND gzip -9nf ${tar} COMMAND_ERROR_IS_FATAL ANY)
  elseif(name MATCHES "\\.(zip|ZIP)$")
    # Info-ZIP's zip with -X: no owner, access or change time kept; without
    # -r, the members listed and no others. Its one time, the DOS one, is
    # local time: written as UTC, whatever TZ says.
    find_program(ZIP_PROGRAM zip REQUIRED)
    execute_process(COMMAND find ${stage} -exec touch -h -d @${epoch} {} +
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -9 -q ${output} -@
                    INPUT_FILE ${output}.members WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
  else()
    message(FATAL_ERROR "${output}: neither a .tar.gz nor a .zip")
  endif()
  file(REMOVE ${output}.members)
endfunction()

# The source files under ${prefix} (empty, or ending in /) as one archive.
function(lstpaths_source_archive source output prefix epoch)
  lstpaths_source_files(${source} files)
  set(stage ${output}.stage)
  file(REMOVE_RECURSE ${stage})
  foreach(file IN LISTS files)
    get_filename_component(dir ${prefix}${file} DIRECTORY)
    file(COPY ${source}/${file} DESTINATION ${stage}/${dir})
  endforeach()
  list(TRANSFORM files PREPEND "${prefix}" OUTPUT_VARIABLE members)
  lstpaths_archive(${stage} "${members}" ${output} ${epoch})
  file(REMOVE_RECURSE ${stage})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  lstpaths_source_date_epoch(${SOURCE} epoch)
  lstpaths_source_archive(${SOURCE} ${OUTPUT} "${PREFIX}" ${epoch})
endif()
