# The README's install steps, run as written on the release files, each
# checked by what it leaves: the example converted by the installed program,
# its files where the README says, and after a removal nothing left.
#   cmake -DMODE=checksums|deb|linux|windows|windows32|dos|sources -DREADME=README.md -DFILES=release_dir
#         -DVERSION=x.y.z -DEXAMPLE=korvex.vdx -DEXPECTED_EXAMPLE=paths.lst -DWORK=dir
#         [-DWINE=wine] [-DDOSBOX=dosbox] [-DUNZIP=unzip] -P install_steps.cmake
# The steps in a sh block run under sh -e; those for Windows and DOS, which
# CI cannot run as they are, are run as near as it can: a Windows tar -xf by
# cmake -E tar (both libarchive), a DOS UNZIP by Info-ZIP's unzip, every
# other line under wine's cmd or in DOSBox. sudo, absent from a build
# machine run as root, is then a command that runs its arguments.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/files ${WORK}/home)
set(ENV{HOME} ${WORK}/home)

# The fenced blocks of the "Install" section, in order: block_N_lang and
# block_N_lines.
file(READ ${README} readme)
string(FIND "${readme}" "\n## Install\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no Install section")
endif()
string(SUBSTRING "${readme}" ${start} -1 section)
string(SUBSTRING "${section}" 1 -1 section)
string(FIND "${section}" "\n## " end)
string(SUBSTRING "${section}" 0 ${end} section)
string(REPLACE ";" "\\;" section "${section}")
string(REPLACE "\n" ";" lines "${section}")
set(count 0)
set(inside NO)
foreach(line IN LISTS lines)
  if(line MATCHES "^```(.*)$")
    if(inside)
      set(inside NO)
    else()
      math(EXPR count "${count} + 1")
      set(block_${count}_lang "${CMAKE_MATCH_1}")
      set(block_${count}_lines "")
      set(inside YES)
    endif()
  elseif(inside)
    list(APPEND block_${count}_lines "${line}")
  endif()
endforeach()

# The one block of ${lang} holding ${text}.
function(find_block lang text out)
  set(found "")
  foreach(n RANGE 1 ${count})
    if(block_${n}_lang STREQUAL lang)
      list(JOIN block_${n}_lines "\n" joined)
      string(FIND "${joined}" "${text}" at)
      if(NOT at EQUAL -1)
        list(APPEND found ${n})
      endif()
    endif()
  endforeach()
  list(LENGTH found many)
  if(NOT many EQUAL 1)
    message(FATAL_ERROR "the Install section has ${many} ${lang} blocks with \"${text}\", not one")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A sh block run under sh -e in ${WORK}/files.
function(run_sh n)
  list(JOIN block_${n}_lines "\n" script)
  file(WRITE ${WORK}/step_${n}.sh "set -e\n${script}\n")
  execute_process(COMMAND sh ${WORK}/step_${n}.sh WORKING_DIRECTORY ${WORK}/files
                  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the step\n${script}\nfailed (${status}):\n${log}")
  endif()
  message(STATUS "ran as written:\n${script}")
endfunction()

# The path list a step wrote in ${dir}, against the example's.
function(check_example dir)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/PATHS.LST ${EXPECTED_EXAMPLE}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${dir}/PATHS.LST is not the example's path list")
  endif()
endfunction()
# The example converted by the command ${ARGN}.
function(convert_example)
  file(MAKE_DIRECTORY ${WORK}/run)
  file(COPY_FILE ${EXAMPLE} ${WORK}/run/korvex.vdx)
  execute_process(COMMAND ${ARGN} PATHS.LST WORKING_DIRECTORY ${WORK}/run RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/run/PATHS.LST ${EXPECTED_EXAMPLE}
                  RESULT_VARIABLE different)
  if(NOT status EQUAL 0 OR different)
    message(FATAL_ERROR "${ARGN} did not convert the example (status ${status})")
  endif()
  file(REMOVE_RECURSE ${WORK}/run)
endfunction()

find_program(SUDO_PROGRAM sudo)
if(NOT SUDO_PROGRAM)
  file(WRITE ${WORK}/bin/sudo "#!/bin/sh\nexec \"$@\"\n")
  file(CHMOD ${WORK}/bin/sudo PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                          WORLD_READ WORLD_EXECUTE)
  set(ENV{PATH} "${WORK}/bin:$ENV{PATH}")
endif()

if(MODE STREQUAL "checksums")
  find_block(sh "sha256sum -c" n)
  file(GLOB files ${FILES}/*)
  file(COPY ${files} DESTINATION ${WORK}/files)
  run_sh(${n})
  # The check must fail on a damaged file.
  file(APPEND ${WORK}/files/lstpaths-${VERSION}.tar.gz "x")
  list(JOIN block_${n}_lines "\n" script)
  execute_process(COMMAND sh -c "${script}" WORKING_DIRECTORY ${WORK}/files
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    message(FATAL_ERROR "the checksum step passes a damaged file")
  endif()

elseif(MODE STREQUAL "deb")
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg -s lstpaths RESULT_VARIABLE installed OUTPUT_QUIET ERROR_QUIET)
  if(NOT uid STREQUAL "0" OR installed EQUAL 0)
    message("skipped: needs root, and no lstpaths package installed already")
    return()  # counted as skipped by its SKIP_REGULAR_EXPRESSION
  endif()
  file(GLOB debs ${FILES}/*.deb)
  file(COPY ${debs} DESTINATION ${WORK}/files)
  find_block(sh "dpkg -i lstpaths_${VERSION}_" install)
  find_block(sh "dpkg -r lstpaths" remove)
  run_sh(${install})
  execute_process(COMMAND dpkg -L lstpaths OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" listed "${listed}")
  foreach(path /usr/bin/lstpaths /usr/share/man/man1/lstpaths.1.gz /usr/share/doc/lstpaths/copyright
               /usr/share/doc/lstpaths/README.md.gz /usr/share/doc/lstpaths/changelog.gz)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "the .deb installed no ${path}")
    endif()
  endforeach()
  convert_example(/usr/bin/lstpaths)
  run_sh(${remove})
  foreach(path IN LISTS listed)
    if(path MATCHES "lstpaths" AND EXISTS ${path})
      message(FATAL_ERROR "${path} is left after dpkg -r")
    endif()
  endforeach()
  execute_process(COMMAND dpkg -s lstpaths RESULT_VARIABLE installed OUTPUT_QUIET ERROR_QUIET)
  if(installed EQUAL 0)
    message(FATAL_ERROR "dpkg still knows lstpaths after dpkg -r")
  endif()

elseif(MODE STREQUAL "linux")
  set(archive lstpaths-${VERSION}-linux-x86_64.tar.gz)
  file(COPY ${FILES}/${archive} DESTINATION ${WORK}/files)
  find_block(sh "tar -xzf ${archive}" install)
  find_block(sh "rm ~/.local/bin/lstpaths" remove)
  run_sh(${install})
  file(GLOB_RECURSE installed RELATIVE ${WORK}/home ${WORK}/home/*)
  list(SORT installed)
  set(expected .local/bin/lstpaths .local/share/doc/lstpaths/LICENSE .local/share/doc/lstpaths/README.md
               .local/share/doc/lstpaths/changelog.gz .local/share/doc/lstpaths/copyright
               .local/share/man/man1/lstpaths.1.gz)
  if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "the tar.gz installed [${installed}], expected [${expected}]")
  endif()
  convert_example(${WORK}/home/.local/bin/lstpaths)
  run_sh(${remove})
  file(GLOB_RECURSE left ${WORK}/home/*)
  if(left)
    message(FATAL_ERROR "left after the removal: ${left}")
  endif()

elseif(MODE MATCHES "^windows(32)?$")
  if(CMAKE_MATCH_1)
    set(archive lstpaths-${VERSION}-win32.zip)
  else()
    set(archive lstpaths-${VERSION}-win64.zip)
  endif()
  file(COPY ${FILES}/${archive} DESTINATION ${WORK}/files)
  file(COPY_FILE ${EXAMPLE} ${WORK}/files/korvex.vdx)
  find_block(cmd "tar -xf ${archive}" n)
  foreach(line IN LISTS block_${n}_lines)
    if(line MATCHES "^tar -xf (.*)$")
      execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${CMAKE_MATCH_1} WORKING_DIRECTORY ${WORK}/files
                      RESULT_VARIABLE status)
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEDEBUG=-all ${WINE} cmd /c "${line}"
                      WORKING_DIRECTORY ${WORK}/files RESULT_VARIABLE status)
    endif()
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the step \"${line}\" failed (${status})")
    endif()
  endforeach()
  check_example(${WORK}/files)

elseif(MODE STREQUAL "dos")
  # C: is ${WORK}/files, holding the zip and the listing.
  file(COPY ${FILES}/LSTPATHS.ZIP DESTINATION ${WORK}/files)
  file(COPY_FILE ${EXAMPLE} ${WORK}/files/KORVEX.VDX)
  find_block(dosbatch "UNZIP LSTPATHS.ZIP" n)
  set(dos_lines "")
  foreach(line IN LISTS block_${n}_lines)
    if(line MATCHES "^UNZIP ([^ ]+) -d C:\\\\(.*)$")
      string(REPLACE "\\" "/" folder "${CMAKE_MATCH_2}")
      execute_process(COMMAND ${UNZIP} -q ${CMAKE_MATCH_1} -d ${WORK}/files/${folder}
                      WORKING_DIRECTORY ${WORK}/files RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "the step \"${line}\" failed (${status})")
      endif()
    else()
      list(APPEND dos_lines -c "${line}")
    endif()
  endforeach()
  file(WRITE ${WORK}/dosbox.conf "[sdl]\nfullscreen=false\n[dosbox]\nmachine=svga_s3\nmemsize=16\n"
                                 "[cpu]\ncycles=max\n[mixer]\nnosound=true\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                          ${DOSBOX} -conf ${WORK}/dosbox.conf -c "mount c \"${WORK}/files\"" -c "c:"
                          ${dos_lines} -c exit
                  RESULT_VARIABLE status OUTPUT_FILE ${WORK}/dosbox.log ERROR_FILE ${WORK}/dosbox.log
                  TIMEOUT 300)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "DOSBox failed (${status}); see ${WORK}/dosbox.log")
  endif()
  check_example(${WORK}/files)

elseif(MODE STREQUAL "sources")
  file(COPY ${FILES}/lstpaths-${VERSION}.tar.gz DESTINATION ${WORK}/files)
  find_block(sh "tar -xzf lstpaths-${VERSION}.tar.gz" n)
  run_sh(${n})
  convert_example(${WORK}/home/.local/bin/lstpaths)
  foreach(path share/man/man1/lstpaths.1.gz share/doc/lstpaths/LICENSE share/doc/lstpaths/README.md)
    if(NOT EXISTS ${WORK}/home/.local/${path})
      message(FATAL_ERROR "the build from the sources installed no ${path}")
    endif()
  endforeach()

else()
  message(FATAL_ERROR "MODE=${MODE}?")
endif()
message(STATUS "the ${MODE} install steps of the README work as written")
