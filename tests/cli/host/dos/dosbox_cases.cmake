# The DOS cases of lstpaths.com, run in an emulated PC: every case has a
# folder on drive C:, one RUN.BAT runs them all in one start of the emulator,
# recording each exit status and redirecting standard output to a file; then
# each case's files are checked from outside.
#
# Two emulators, which load and start a program differently (DOSBox sets SP
# to FFFEh whatever the memory given; DOSBox-X sets it inside the block):
#   EMULATOR=dosbox     every case, with Debian's DOSBox (a 386 or later)
#   EMULATOR=dosbox-x   DOSBox-X under node, as the processor CPU (8086, 286:
#                       the processor refusal; 386: the cases that tell hosts
#                       apart: conversions, messages, memory)
#   cmake -DMODE=run   -DWORK=dir -DLSTPATHS=lstpaths.com -DSCRDUMP=scrdump.com -DEXECIN=execin.com
#         -DMAP=lstpaths.map -DEMULATOR=dosbox|dosbox-x [-DCPU=386] -DDOSBOX=dosbox -DNODE=node
#         -DMKFS_FAT=mkfs.fat -DPERL=perl -DSOURCE=source_dir -P dosbox_cases.cmake
#   cmake -DMODE=check -DWORK=dir -DCASE=name -DSOURCE=source_dir -P dosbox_cases.cmake
cmake_minimum_required(VERSION 3.21)

string(ASCII 13 CR)
set(CRLF "${CR}\n")
set(C "${WORK}/c")
set(CONVERSIONS "${SOURCE}/tests/conversions")
set(LISTING "C:\\UPLOAD${CRLF}FIRST.ZIP${CRLF}SECOND.ARC${CRLF}${CRLF}D:\\TOOLS\\${CRLF}X.EXE${CRLF}")
set(PATH_LIST "C:\\UPLOAD\\FIRST.ZIP${CRLF}C:\\UPLOAD\\SECOND.ARC${CRLF}D:\\TOOLS\\X.EXE${CRLF}")
set(USAGE "${CRLF}Invalid command.  Usage: lstpaths outfile.ext${CRLF}")
set(NO_MEMORY "${CRLF}ERROR.  Not enough memory")
set(NEEDS_386 "${CRLF}ERROR.  Needs an 80386 or later")
# The longest line lstpaths.com takes whole.
set(LINE_LIMIT 16368)

# ---- laying out the cases and running them --------------------------------

set(batch "@ECHO OFF${CRLF}")
set(run_number 0)
# Appends to RUN.BAT: in folder `dir`, `command` (its output into OUTn.TXT
# unless REDIRECT is NONE), then its status into STn.TXT, n counting runs in
# the folder from 1.
function(dos_run dir number command)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "REDIRECT" "")
  math(EXPR label "${run_number} + 1")
  set(run_number ${label} PARENT_SCOPE)
  set(redirect " > OUT${number}.TXT")
  if(arg_REDIRECT STREQUAL "NONE")
    set(redirect "")
  elseif(arg_REDIRECT)
    set(redirect " > ${arg_REDIRECT}")
  endif()
  string(APPEND batch "CD \\${dir}${CRLF}${command}${redirect}${CRLF}"
         "IF ERRORLEVEL 2 GOTO B${label}${CRLF}"
         "IF ERRORLEVEL 1 GOTO A${label}${CRLF}"
         "ECHO status 0 > ST${number}.TXT${CRLF}GOTO E${label}${CRLF}"
         ":A${label}${CRLF}ECHO status 1 > ST${number}.TXT${CRLF}GOTO E${label}${CRLF}"
         ":B${label}${CRLF}ECHO status other > ST${number}.TXT${CRLF}"
         ":E${label}${CRLF}")
  set(batch "${batch}" PARENT_SCOPE)
endfunction()

function(put dir name bytes)
  file(MAKE_DIRECTORY "${C}/${dir}")
  file(WRITE "${C}/${dir}/${name}" "${bytes}")
endfunction()

# The memory cases' blocks, in paragraphs, from the program's end (the _end
# of its linker map) and the 6 KiB its entry keeps for the stack: one too
# small to start, one that starts but cannot have its buffers, one that
# converts (and fails a long line as a read). A block also holds the copy of
# the environment DOS makes, some 10 to 30 paragraphs.
function(memory_blocks map)
  file(STRINGS "${map}" end_line REGEX "^ +0x[0-9a-f]+ +_end = \\.")
  string(REGEX REPLACE "^ +0x0*([0-9a-f]+) .*" "\\1" end_hex "${end_line}")
  math(EXPR needed "(0x${end_hex} + 6144 + 15) / 16")
  math(EXPR tiny "${needed} - 40")
  math(EXPR no_buffers "${needed} + 60")
  math(EXPR enough "${needed} + 560")
  set(MEMORY_TINY ${tiny} PARENT_SCOPE)
  set(MEMORY_NO_BUFFERS ${no_buffers} PARENT_SCOPE)
  set(MEMORY_ENOUGH ${enough} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "run")
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${C}")
  file(COPY_FILE "${LSTPATHS}" "${C}/LSTPATHS.COM")
  set(run "C:\\LSTPATHS.COM")

  if(EMULATOR STREQUAL "dosbox-x" AND NOT CPU STREQUAL "386")
    # Before the 386: refused before anything else, with or without an
    # argument, touching no file.
    put(CPU KORVEX.VDX "${LISTING}")
    put(CPU OLD.LST "keep me")
    dos_run(CPU 1 "${run} NEW.LST")
    dos_run(CPU 2 "${run}")
    dos_run(CPU 3 "${run} OLD.LST")
  else()
    set(all_cases TRUE)
    if(EMULATOR STREQUAL "dosbox-x")
      set(all_cases FALSE)
    endif()
    file(COPY_FILE "${EXECIN}" "${C}/EXECIN.COM")
    # The shared table of conversion cases, TAB01 onwards.
    file(GLOB listings "${CONVERSIONS}/*.vdx")
    list(SORT listings)
    set(n 0)
    foreach(listing ${listings})
      math(EXPR n "${n} + 1")
      if(n LESS 10)
        set(dir "TAB0${n}")
      else()
        set(dir "TAB${n}")
      endif()
      file(MAKE_DIRECTORY "${C}/${dir}")
      file(COPY_FILE "${listing}" "${C}/${dir}/KORVEX.VDX")
      get_filename_component(name "${listing}" NAME_WE)
      file(WRITE "${C}/${dir}/CASE" "${name}")
      dos_run(${dir} 1 "${run} OUT.LST")
    endforeach()

    # Usage: no argument, two arguments.
    put(USAGE KORVEX.VDX "${LISTING}")
    dos_run(USAGE 1 "${run}")
    dos_run(USAGE 2 "${run} A.LST B.LST")

    # No listing: an existing output is kept, none is made.
    put(MISSING OLD.LST "keep me")
    dos_run(MISSING 1 "${run} OLD.LST")
    dos_run(MISSING 2 "${run} NEW.LST")

    # An output that cannot be opened is named as typed.
    put(NOOPEN KORVEX.VDX "${LISTING}")
    dos_run(NOOPEN 1 "${run} NODIR\\Out.Lst")

    # The listing refused as output, under other letter cases and paths.
    put(REFUSE KORVEX.VDX "${LISTING}")
    dos_run(REFUSE 1 "${run} korvex.vdx")
    dos_run(REFUSE 2 "${run} .\\Korvex.Vdx")
    dos_run(REFUSE 3 "${run} C:\\REFUSE\\KORVEX.VDX")
    dos_run(REFUSE 4 "${run} ..\\REFUSE\\KORVEX.VDX")

    # The listing found whatever the case of its name.
    put(ANYCASE Korvex.Vdx "${LISTING}")
    dos_run(ANYCASE 1 "${run} OUT.LST")

    if(all_cases)
    # A full floppy: more path list than a 360 KB disk holds.
    string(REPEAT "ABCDEFGH.ZIP${CRLF}" 4096 names)
    string(REPEAT "${names}" 9 names)
    put(FULL KORVEX.VDX "C:\\${CRLF}${names}")
    dos_run(FULL 1 "${run} A:\\PATHS.LST")
    endif()

    # Lines up to the limit whole; one past it fails the read, keeping what
    # came before.
    math(EXPR dir_length "${LINE_LIMIT} - 3")
    string(REPEAT "D" ${dir_length} dir_tail)
    string(REPEAT "N" ${LINE_LIMIT} name)
    put(LONG KORVEX.VDX "C:\\${dir_tail}${CRLF}${name}${CRLF}X${CRLF}LAST")
    put(TOOLONG KORVEX.VDX "C:\\A${CRLF}FIRST.ZIP${CRLF}${name}N${CRLF}LAST.ZIP${CRLF}")
    dos_run(LONG 1 "${run} OUT.LST")
    dos_run(TOOLONG 1 "${run} OUT.LST")

    if(all_cases)
    # A listing of a few megabytes, as the benchmarks make them.
    file(MAKE_DIRECTORY "${C}/LARGE")
    execute_process(COMMAND "${PERL}" "${SOURCE}/tests/cli/host/dos/make_listing.pl" 3
                    OUTPUT_FILE "${C}/LARGE/KORVEX.VDX" RESULT_VARIABLE status)
    execute_process(COMMAND "${PERL}" "${SOURCE}/bench/paths.pl" INPUT_FILE "${C}/LARGE/KORVEX.VDX"
                    OUTPUT_FILE "${WORK}/large-expected.lst")
    dos_run(LARGE 1 "${run} OUT.LST")
    endif()

    if(all_cases)
    file(COPY_FILE "${SCRDUMP}" "${C}/SCRDUMP.COM")
    # The screen, read back from video memory: cleared with the cursor home
    # after a conversion; a blank line, then the message after an open failure;
    # left as it was by a usage message.
    put(SCREEN KORVEX.VDX "${LISTING}")
    string(APPEND batch "CD \\SCREEN${CRLF}ECHO MARKER BEFORE THE RUN${CRLF}")
    dos_run(SCREEN 1 "${run} OUT.LST" REDIRECT NONE)
    string(APPEND batch "C:\\SCRDUMP.COM SCREEN1.BIN${CRLF}ECHO MARKER BEFORE THE RUN${CRLF}")
    dos_run(SCREEN 2 "${run} NODIR\\OUT.LST" REDIRECT NONE)
    string(APPEND batch "C:\\SCRDUMP.COM SCREEN2.BIN${CRLF}ECHO MARKER BEFORE THE RUN${CRLF}")
    dos_run(SCREEN 3 "${run}" REDIRECT USAGE.TXT)
    string(APPEND batch "C:\\SCRDUMP.COM SCREEN3.BIN${CRLF}")
    endif()

    # Little memory: the program run by EXECIN in a block of N paragraphs
    # right below a guard block, which must come back whole.
    memory_blocks("${MAP}")
    file(WRITE "${C}/MEMSIZES" "${MEMORY_TINY};${MEMORY_NO_BUFFERS};${MEMORY_ENOUGH}")
    put(MEMTINY KORVEX.VDX "${LISTING}")
    dos_run(MEMTINY 1 "C:\\EXECIN.COM ${MEMORY_TINY} OUT.LST")
    put(MEMBUF KORVEX.VDX "${LISTING}")
    dos_run(MEMBUF 1 "C:\\EXECIN.COM ${MEMORY_NO_BUFFERS} OUT.LST")
    put(MEMOK KORVEX.VDX "${LISTING}")
    dos_run(MEMOK 1 "C:\\EXECIN.COM ${MEMORY_ENOUGH} OUT.LST")
    string(REPEAT "N" 15000 long_name)
    put(MEMLONG KORVEX.VDX "C:\\A${CRLF}FIRST.ZIP${CRLF}${long_name}${CRLF}LAST.ZIP${CRLF}")
    dos_run(MEMLONG 1 "C:\\EXECIN.COM ${MEMORY_ENOUGH} OUT.LST")
  endif()


  string(APPEND batch "CD \\${CRLF}ECHO done > DONE.TXT${CRLF}")
  if(EMULATOR STREQUAL "dosbox-x")
    file(WRITE "${C}/RUN.BAT" "${batch}")
    string(TIMESTAMP started "%s")
    execute_process(COMMAND "${NODE}" "${SOURCE}/tests/cli/host/dos/dosbox_x/run_batch.js" ${CPU} "${C}" "${C}" 120
                    WORKING_DIRECTORY "${SOURCE}/tests/cli/host/dos/dosbox_x" RESULT_VARIABLE status
                    OUTPUT_FILE "${WORK}/dosbox-x.log" ERROR_FILE "${WORK}/dosbox-x.log")
    string(TIMESTAMP stopped "%s")
    math(EXPR seconds "${stopped} - ${started}")
    message(STATUS "DOSBox-X as a ${CPU} ran every case in ${seconds} s")
    if(NOT status EQUAL 0 OR NOT EXISTS "${C}/DONE.TXT")
      file(READ "${WORK}/dosbox-x.log" log)
      string(LENGTH "${log}" length)
      if(length GREATER 2000)
        math(EXPR from "${length} - 2000")
        string(SUBSTRING "${log}" ${from} 2000 log)
      endif()
      message(FATAL_ERROR "DOSBox-X did not finish RUN.BAT (status ${status}):\n${log}")
    endif()
    return()
  endif()
  string(APPEND batch "EXIT${CRLF}")
  file(WRITE "${C}/RUN.BAT" "${batch}")
  execute_process(COMMAND "${MKFS_FAT}" -C "${WORK}/floppy.img" 360 OUTPUT_QUIET ERROR_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mkfs.fat failed: ${status}")
  endif()
  # DOSBox's own configuration, so that no user's is read or written.
  file(WRITE "${WORK}/dosbox.conf" "[sdl]\nfullscreen=false\n[dosbox]\nmachine=svga_s3\nmemsize=16\n"
       "[cpu]\ncore=auto\ncycles=max\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
       "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n[dos]\nxms=false\nems=false\n"
       "umb=false\n[autoexec]\n")
  string(TIMESTAMP started "%s")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=${WORK}
                          "${DOSBOX}" -conf "${WORK}/dosbox.conf" -c "mount c ${C}"
                          -c "imgmount a ${WORK}/floppy.img -t floppy" -c "c:" -c "RUN.BAT"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status TIMEOUT 900
                  OUTPUT_FILE "${WORK}/dosbox.log" ERROR_FILE "${WORK}/dosbox.log")
  string(TIMESTAMP stopped "%s")
  math(EXPR seconds "${stopped} - ${started}")
  message(STATUS "DOSBox ran every case in ${seconds} s")
  if(NOT EXISTS "${C}/DONE.TXT")
    message(FATAL_ERROR "DOSBox did not finish RUN.BAT (status ${status}); see ${WORK}/dosbox.log")
  endif()
  return()
endif()

# ---- checking one case -----------------------------------------------------

function(fail message)
  message(SEND_ERROR "${CASE}: ${message}")
endfunction()

# The host path of a DOS file, whatever case DOSBox gave its name; "" if none.
function(find_dos_file dir name out)
  file(GLOB entries "${C}/${dir}/*")
  string(TOUPPER "${name}" wanted)
  set(${out} "" PARENT_SCOPE)
  foreach(entry ${entries})
    get_filename_component(entry_name "${entry}" NAME)
    string(TOUPPER "${entry_name}" upper)
    if(upper STREQUAL wanted)
      set(${out} "${entry}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# As find_dos_file, and a failure of the case when there is no such file.
function(expect_dos_file dir name out)
  find_dos_file(${dir} ${name} path)
  if(path STREQUAL "")
    fail("${dir}\\${name} is missing")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(expect_bytes dir name expected)
  expect_dos_file(${dir} ${name} path)
  if(path STREQUAL "")
    return()
  endif()
  file(READ "${path}" actual_hex HEX)
  string(HEX "${expected}" expected_hex)
  if(NOT actual_hex STREQUAL expected_hex)
    string(SUBSTRING "${actual_hex}" 0 400 shown)
    fail("${dir}\\${name} holds ${shown}, expected ${expected_hex}")
  endif()
endfunction()

function(expect_same_file dir name expected_path)
  expect_dos_file(${dir} ${name} path)
  if(path STREQUAL "")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${path}" "${expected_path}"
                  RESULT_VARIABLE different)
  if(different)
    file(SIZE "${path}" size)
    fail("${dir}\\${name} (${size} bytes) differs from ${expected_path}")
  endif()
endfunction()

function(expect_run dir number status stdout)
  find_dos_file(${dir} ST${number}.TXT path)
  if(path STREQUAL "")
    fail("${dir}: run ${number} left no status")
    return()
  endif()
  file(READ "${path}" recorded)
  if(NOT recorded MATCHES "^status ${status}[ \r\n]")
    fail("${dir}: run ${number} ended with '${recorded}', expected status ${status}")
  endif()
  if(NOT stdout STREQUAL "-")
    expect_bytes(${dir} OUT${number}.TXT "${stdout}")
  endif()
endfunction()

function(expect_names dir)
  file(GLOB entries RELATIVE "${C}/${dir}" "${C}/${dir}/*")
  set(names "")
  foreach(entry ${entries})
    string(TOUPPER "${entry}" upper)
    list(APPEND names "${upper}")
  endforeach()
  list(SORT names)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT names STREQUAL expected)
    fail("${dir} holds [${names}], expected [${expected}]")
  endif()
endfunction()

# The text of one row of a screen dump, and the cursor.
function(screen_row dump row out)
  file(READ "${dump}" hex HEX)
  math(EXPR start "${row} * 160 * 2")
  string(SUBSTRING "${hex}" ${start} 320 cells)
  set(text "")
  foreach(i RANGE 0 79)
    math(EXPR at "${i} * 4")
    string(SUBSTRING "${cells}" ${at} 2 code)
    math(EXPR value "0x${code}")
    string(ASCII ${value} char)
    string(APPEND text "${char}")
  endforeach()
  string(REGEX REPLACE " +$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect_screen dump cursor_row cursor_column)
  find_dos_file(SCREEN ${dump} path)
  if(path STREQUAL "")
    fail("no screen dump ${dump}")
    return()
  endif()
  file(READ "${path}" hex HEX)
  string(SUBSTRING "${hex}" 8000 4 cursor)
  math(EXPR row "0x${cursor}" OUTPUT_FORMAT DECIMAL)
  math(EXPR expected "(${cursor_row} << 8) | ${cursor_column}")
  if(NOT row EQUAL expected)
    fail("${dump}: cursor at ${cursor} (row << 8 | column), expected ${expected}")
  endif()
  set(i 0)
  foreach(expected_row ${ARGN})
    if(NOT expected_row STREQUAL "*")
      if(expected_row STREQUAL "<blank>")
        set(expected_row "")
      endif()
      screen_row("${path}" ${i} actual)
      if(NOT actual STREQUAL expected_row)
        fail("${dump}: row ${i} shows '${actual}', expected '${expected_row}'")
      endif()
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()

if(CASE STREQUAL "conversion_table")
  file(GLOB dirs RELATIVE "${C}" "${C}/TAB*")
  list(LENGTH dirs count)
  if(count LESS 19)
    fail("only ${count} table cases ran")
  endif()
  foreach(dir ${dirs})
    file(READ "${C}/${dir}/CASE" name)
    expect_run(${dir} 1 0 "")
    expect_same_file(${dir} OUT.LST "${CONVERSIONS}/${name}.lst")
  endforeach()
elseif(CASE STREQUAL "usage")
  expect_run(USAGE 1 1 "${USAGE}")
  expect_run(USAGE 2 1 "${USAGE}")
  expect_names(USAGE KORVEX.VDX OUT1.TXT OUT2.TXT ST1.TXT ST2.TXT)
elseif(CASE STREQUAL "missing_listing")
  expect_run(MISSING 1 1 "")
  expect_run(MISSING 2 1 "")
  expect_bytes(MISSING OLD.LST "keep me")
  expect_names(MISSING OLD.LST OUT1.TXT OUT2.TXT ST1.TXT ST2.TXT)
elseif(CASE STREQUAL "output_cannot_be_opened")
  expect_run(NOOPEN 1 1 "${CRLF}ERROR.  Cannot open NODIR\\Out.Lst")
elseif(CASE STREQUAL "listing_refused_as_output")
  expect_run(REFUSE 1 1 "${CRLF}ERROR.  Cannot open korvex.vdx")
  expect_run(REFUSE 2 1 "${CRLF}ERROR.  Cannot open .\\Korvex.Vdx")
  expect_run(REFUSE 3 1 "${CRLF}ERROR.  Cannot open C:\\REFUSE\\KORVEX.VDX")
  expect_run(REFUSE 4 1 "${CRLF}ERROR.  Cannot open ..\\REFUSE\\KORVEX.VDX")
  expect_bytes(REFUSE KORVEX.VDX "${LISTING}")
elseif(CASE STREQUAL "listing_in_any_case")
  expect_run(ANYCASE 1 0 "")
  expect_bytes(ANYCASE OUT.LST "${PATH_LIST}")
elseif(CASE STREQUAL "disk_full")
  expect_run(FULL 1 1 "${CRLF}ERROR.  Cannot write A:\\PATHS.LST")
elseif(CASE STREQUAL "long_lines")
  math(EXPR dir_length "${LINE_LIMIT} - 3")
  string(REPEAT "D" ${dir_length} dir_tail)
  string(REPEAT "N" ${LINE_LIMIT} name)
  expect_run(LONG 1 0 "")
  expect_bytes(LONG OUT.LST "C:\\${dir_tail}\\${name}${CRLF}C:\\${dir_tail}\\LAST${CRLF}")
  expect_run(TOOLONG 1 1 "${CRLF}ERROR.  Cannot read korvex.vdx")
  expect_bytes(TOOLONG OUT.LST "C:\\A\\FIRST.ZIP${CRLF}")
elseif(CASE STREQUAL "large_listing")
  expect_run(LARGE 1 0 "")
  expect_same_file(LARGE OUT.LST "${WORK}/large-expected.lst")
elseif(CASE STREQUAL "screen")
  expect_run(SCREEN 1 0 "-")
  expect_screen(SCREEN1.BIN 0 0 <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank>
                <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank>
                <blank> <blank> <blank> <blank> <blank> <blank> <blank>)
  expect_bytes(SCREEN OUT.LST "${PATH_LIST}")
  expect_run(SCREEN 2 1 "-")
  expect_screen(SCREEN2.BIN 1 33 <blank> "ERROR.  Cannot open NODIR\\OUT.LST" <blank> <blank> <blank>
                <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank>
                <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank> <blank>)
  # Not cleared: the line echoed before the run is still there.
  expect_run(SCREEN 3 1 "-")
  expect_bytes(SCREEN USAGE.TXT "${USAGE}")
  find_dos_file(SCREEN SCREEN3.BIN dump)
  set(seen FALSE)
  foreach(row RANGE 0 24)
    screen_row("${dump}" ${row} text)
    if(text MATCHES "MARKER BEFORE THE RUN")
      set(seen TRUE)
    endif()
  endforeach()
  if(NOT seen)
    fail("the usage case cleared the screen")
  endif()
elseif(CASE STREQUAL "processor")
  foreach(number 1 2 3)
    expect_run(CPU ${number} 1 "${NEEDS_386}")
  endforeach()
  expect_bytes(CPU OLD.LST "keep me")
  expect_names(CPU KORVEX.VDX OLD.LST OUT1.TXT OUT2.TXT OUT3.TXT ST1.TXT ST2.TXT ST3.TXT)
elseif(CASE STREQUAL "little_memory")
  file(READ "${C}/MEMSIZES" sizes)
  message(STATUS "blocks of ${sizes} paragraphs")
  set(guarded "status 1, guard intact${CRLF}")
  expect_run(MEMTINY 1 0 "${NO_MEMORY}${guarded}")
  expect_names(MEMTINY KORVEX.VDX OUT1.TXT ST1.TXT)
  expect_run(MEMBUF 1 0 "${NO_MEMORY}${guarded}")
  expect_names(MEMBUF KORVEX.VDX OUT1.TXT ST1.TXT)
  expect_run(MEMOK 1 0 "status 0, guard intact${CRLF}")
  expect_bytes(MEMOK OUT.LST "${PATH_LIST}")
  expect_run(MEMLONG 1 0 "${CRLF}ERROR.  Cannot read korvex.vdx${guarded}")
  expect_bytes(MEMLONG OUT.LST "C:\\A\\FIRST.ZIP${CRLF}")
else()
  fail("no such case")
endif()
