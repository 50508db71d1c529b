# The DOS zip, made by CPack from this build, checked as a DOS user gets it:
# the FreeDOS layout, 8.3 names, the program that was built, a manual and an
# LSM of DOS text within 80 columns, the license.
#   cmake -DBUILD=build_dir -DLSTPATHS=lstpaths.com -DWORK=dir -DVERSION=x.y.z -P package_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/unzipped")
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B "${WORK}" WORKING_DIRECTORY "${BUILD}"
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/LSTPATHS.zip")
  message(FATAL_ERROR "cpack made no LSTPATHS.zip (status ${status}):\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${WORK}/LSTPATHS.zip"
                WORKING_DIRECTORY "${WORK}/unzipped" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the zip cannot be unpacked")
endif()

file(GLOB_RECURSE names RELATIVE "${WORK}/unzipped" "${WORK}/unzipped/*")
list(SORT names)
set(expected APPINFO/LSTPATHS.LSM BIN/LSTPATHS.COM DOC/LSTPATHS/LICENSE.TXT DOC/LSTPATHS/LSTPATHS.TXT
             SOURCE/LSTPATHS/SOURCES.ZIP)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "the zip holds [${names}], expected [${expected}]")
endif()
foreach(name ${names})
  string(REPLACE "/" ";" parts "${name}")
  foreach(part ${parts})
    if(NOT part MATCHES "^[A-Z0-9_]+(\\.[A-Z0-9_]+)?$" OR part MATCHES "^[^.]{9}" OR part MATCHES "\\.[^.]{4}")
      message(FATAL_ERROR "${name}: not an 8.3 name in capitals")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/unzipped/BIN/LSTPATHS.COM" "${LSTPATHS}"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "BIN/LSTPATHS.COM is not the lstpaths.com of this build")
endif()

# The sources, as FreeDOS packages of free programs carry them.
file(MAKE_DIRECTORY "${WORK}/sources")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${WORK}/unzipped/SOURCE/LSTPATHS/SOURCES.ZIP"
                WORKING_DIRECTORY "${WORK}/sources" RESULT_VARIABLE status)
foreach(source CMakeLists.txt LICENSE README.md cli/main.cpp listing/convert_listing.cpp debian/control)
  if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/sources/${source}")
    message(FATAL_ERROR "SOURCES.ZIP lacks ${source}")
  endif()
endforeach()
file(GLOB_RECURSE built "${WORK}/sources/build/*")
if(built)
  message(FATAL_ERROR "SOURCES.ZIP holds build output")
endif()

string(ASCII 13 CR)
foreach(text APPINFO/LSTPATHS.LSM DOC/LSTPATHS/LSTPATHS.TXT DOC/LSTPATHS/LICENSE.TXT)
  # As bytes: file(READ) without HEX drops CRs. Every LF has its CR.
  file(READ "${WORK}/unzipped/${text}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " bytes "${hex}")
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "(^| )(0a|0d) " OR NOT bytes MATCHES "0d 0a $")
    message(FATAL_ERROR "${text}: a line end other than CR LF")
  endif()
  file(STRINGS "${WORK}/unzipped/${text}" lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${CR}$" "" line "${line}")
    string(LENGTH "${line}" length)
    if(length GREATER 80)
      message(FATAL_ERROR "${text}: a line of ${length} columns: ${line}")
    endif()
  endforeach()
endforeach()

file(READ "${WORK}/unzipped/APPINFO/LSTPATHS.LSM" lsm)
if(NOT lsm MATCHES "Version: +${VERSION}${CR}?\n")
  message(FATAL_ERROR "LSTPATHS.LSM does not give version ${VERSION}")
endif()
foreach(field "^Begin3" "Title:" "Version:" "Entered-date:" "Description:" "Keywords:" "Author:"
              "Maintained-by:" "Primary-site:" "Copying-policy: +MIT" "End${CR}?\n?$")
  if(NOT lsm MATCHES "${field}")
    message(FATAL_ERROR "LSTPATHS.LSM lacks ${field}")
  endif()
endforeach()
file(READ "${WORK}/unzipped/DOC/LSTPATHS/LSTPATHS.TXT" manual)
foreach(text "Invalid command.  Usage: lstpaths outfile.ext" "ERROR.  Needs DOS 3.0 or later"
             "ERROR.  Not enough memory" "ERROR.  Cannot open" "ERROR.  Cannot read korvex.vdx"
             "ERROR.  Cannot write" "ERRORLEVEL" "MIT license")
  string(FIND "${manual}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "LSTPATHS.TXT lacks \"${text}\"")
  endif()
endforeach()
file(READ "${WORK}/unzipped/DOC/LSTPATHS/LICENSE.TXT" license)
if(NOT license MATCHES "MIT License" OR NOT license MATCHES "Copyright \\(c\\) 2026 the lstpaths developers")
  message(FATAL_ERROR "LICENSE.TXT is not the license")
endif()
message(STATUS "LSTPATHS.zip: ${names}")
