# The sources of a release, defined once: the files git tracks, and the time
# every archive records, SOURCE_DATE_EPOCH: the last commit's date unless it
# is set. Every archive of the sources adds two files of its own at the top:
# SOURCE_DATE_EPOCH, that date, and SOURCES.SHA256, the sums of all its other
# files (as sha256sum -c reads them). In such an archive unpacked, where
# there is no git, the sources are exactly its files, and its date theirs.
#
# As a script, one archive of those files, the same bytes from the same
# sources whatever the folder, the time, TZ, umask and user:
#   cmake -DSOURCE=dir -DOUTPUT=file.tar.gz|FILE.ZIP [-DPREFIX=folder/] -P source_files.cmake
# Included, it gives the functions alone.
cmake_minimum_required(VERSION 3.25)
set(LSTPATHS_SOURCE_DATE_FILE SOURCE_DATE_EPOCH)
set(LSTPATHS_SOURCE_SUMS_FILE SOURCES.SHA256)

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

# SOURCE_DATE_EPOCH as set, else from the last commit, else the one an
# unpacked source archive carries, else from the changelog's trailer line
# (" -- name <mail>  Tue, 22 Dec 2026 12:00:00 +0000").
function(lstpaths_source_date_epoch source out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  lstpaths_is_git_checkout(${source} git)
  if(git)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  elseif(EXISTS ${source}/${LSTPATHS_SOURCE_DATE_FILE})
    file(STRINGS ${source}/${LSTPATHS_SOURCE_DATE_FILE} epoch LIMIT_COUNT 1)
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

# What an unpacked source archive's sums list: ${out}_names and ${out}_sums,
# one for one, in its order; both empty where there are none.
function(lstpaths_read_source_sums source out)
  set(names "")
  set(sums "")
  if(EXISTS ${source}/${LSTPATHS_SOURCE_SUMS_FILE})
    file(STRINGS ${source}/${LSTPATHS_SOURCE_SUMS_FILE} lines)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
        message(FATAL_ERROR "${source}/${LSTPATHS_SOURCE_SUMS_FILE}: a line not of a sum: ${line}")
      endif()
      list(APPEND sums ${CMAKE_MATCH_1})
      list(APPEND names "${CMAKE_MATCH_2}")
    endforeach()
  endif()
  set(${out}_names ${names} PARENT_SCOPE)
  set(${out}_sums ${sums} PARENT_SCOPE)
endfunction()

# Every file under ${source} but build output, relative to it.
function(lstpaths_files_found source out)
  file(GLOB_RECURSE files RELATIVE ${source} ${source}/*)
  list(FILTER files EXCLUDE REGEX "^(build|obj-[^/]*)/|/node_modules/|^debian/(\\.debhelper|lstpaths|tmp)/|^debian/(files|debhelper-build-stamp|[^/]*\\.substvars)$")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The source files, relative to ${source}, sorted: in a checkout the files
# git tracks; in an unpacked source archive the files it holds, its sums
# and date included; in any other tree every file but build output.
function(lstpaths_source_files source out)
  lstpaths_is_git_checkout(${source} git)
  lstpaths_read_source_sums(${source} sums)
  if(git)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} -c core.quotePath=off ls-files
                    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" files "${listed}")
    list(FILTER files EXCLUDE REGEX "^$")
  elseif(sums_names)
    set(files ${sums_names} ${LSTPATHS_SOURCE_SUMS_FILE})
  else()
    lstpaths_files_found(${source} files)
  endif()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# How the sources differ from those they came from, as a list of lines, a
# file each (empty when they do not): in a checkout, the changed and
# untracked files, the changes found by content as well, so that no index
# flag (assume-unchanged, skip-worktree) hides one; in an unpacked source
# archive, each file changed, missing or not its own. Any other tree has
# nothing to differ from.
function(lstpaths_source_changes source out)
  set(changes "")
  lstpaths_is_git_checkout(${source} git)
  lstpaths_read_source_sums(${source} sums)
  if(git)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} status --porcelain --untracked-files=all
                    OUTPUT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" changes "${status}")
    set(listed "")
    foreach(line IN LISTS changes)
      string(REGEX REPLACE "^...(.* -> )?" "" path "${line}")
      list(APPEND listed "${path}")
    endforeach()
    # Each committed file's bytes as they stand, as git would store them
    # unfiltered, against the commit's.
    execute_process(COMMAND ${GIT_PROGRAM} -C ${source} -c core.quotePath=off ls-tree -r HEAD
                    OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" tree "${tree}")
    set(present "")
    set(committed "")
    foreach(entry IN LISTS tree)
      if(entry MATCHES "^[0-7]+ blob ([0-9a-f]+)\t(.+)$")
        if(EXISTS ${source}/${CMAKE_MATCH_2})
          list(APPEND present "${CMAKE_MATCH_2}")
          list(APPEND committed ${CMAKE_MATCH_1})
        elseif(NOT CMAKE_MATCH_2 IN_LIST listed)
          list(APPEND changes " D ${CMAKE_MATCH_2} (hidden from git status by its index flags)")
        endif()
      endif()
    endforeach()
    if(present)
      execute_process(COMMAND ${GIT_PROGRAM} -C ${source} hash-object --no-filters -- ${present}
                      OUTPUT_VARIABLE hashes OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      string(REPLACE "\n" ";" hashes "${hashes}")
      foreach(path hash committed_hash IN ZIP_LISTS present hashes committed)
        if(NOT hash STREQUAL committed_hash AND NOT path IN_LIST listed)
          list(APPEND changes " M ${path} (hidden from git status by its index flags)")
        endif()
      endforeach()
    endif()
  elseif(sums_names)
    lstpaths_files_found(${source} found)
    foreach(name expected IN ZIP_LISTS sums_names sums_sums)
      if(NOT EXISTS ${source}/${name})
        list(APPEND changes " D ${name}")
      else()
        file(SHA256 ${source}/${name} sum)
        if(NOT sum STREQUAL expected)
          list(APPEND changes " M ${name}")
        endif()
      endif()
    endforeach()
    list(REMOVE_ITEM found ${sums_names} ${LSTPATHS_SOURCE_SUMS_FILE})
    foreach(name IN LISTS found)
      list(APPEND changes "?? ${name}")
    endforeach()
  endif()
  list(JOIN changes "\n" changes)
  set(${out} "${changes}" PARENT_SCOPE)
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

# The source files under ${prefix} (empty, or ending in /) as one archive,
# with their date and sums, made anew.
function(lstpaths_source_archive source output prefix epoch)
  lstpaths_source_files(${source} files)
  list(REMOVE_ITEM files ${LSTPATHS_SOURCE_DATE_FILE} ${LSTPATHS_SOURCE_SUMS_FILE})
  set(stage ${output}.stage)
  file(REMOVE_RECURSE ${stage})
  foreach(file IN LISTS files)
    get_filename_component(dir ${prefix}${file} DIRECTORY)
    file(COPY ${source}/${file} DESTINATION ${stage}/${dir})
  endforeach()
  file(WRITE ${stage}/${prefix}${LSTPATHS_SOURCE_DATE_FILE} "${epoch}\n")
  list(APPEND files ${LSTPATHS_SOURCE_DATE_FILE})
  list(SORT files)
  set(sums "")
  foreach(file IN LISTS files)
    file(SHA256 ${stage}/${prefix}${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE ${stage}/${prefix}${LSTPATHS_SOURCE_SUMS_FILE} "${sums}")
  list(APPEND files ${LSTPATHS_SOURCE_SUMS_FILE})
  list(TRANSFORM files PREPEND "${prefix}" OUTPUT_VARIABLE members)
  lstpaths_archive(${stage} "${members}" ${output} ${epoch})
  file(REMOVE_RECURSE ${stage})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  lstpaths_source_date_epoch(${SOURCE} epoch)
  lstpaths_source_archive(${SOURCE} ${OUTPUT} "${PREFIX}" ${epoch})
endif()
