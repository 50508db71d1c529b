# Builds behaviour_row (support/behaviour_row.cpp) into the build folder as
# the build is configured, with the build machine's C++ compiler: the
# project's own unless it cross-compiles (for Windows, DOS's tools are the
# host's anyway). Sets BEHAVIOUR_ROW to the program and defines
# behaviour_rows_for(HOST OUT), the names of the rows that hold on HOST;
# a row the reader refuses fails the configuration.
if(CMAKE_CROSSCOMPILING)
  find_program(LSTPATHS_BUILD_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH
               DOC "The build machine's C++ compiler, for the tests' tools run as the build is configured")
  if(NOT LSTPATHS_BUILD_CXX)
    message(FATAL_ERROR "no C++ compiler for the build machine (c++, g++ or clang++): set LSTPATHS_BUILD_CXX")
  endif()
else()
  set(LSTPATHS_BUILD_CXX "${CMAKE_CXX_COMPILER}")
endif()
set(BEHAVIOUR_ROW ${CMAKE_CURRENT_BINARY_DIR}/behaviour_row)
set(behaviour_row_sources ${CMAKE_CURRENT_LIST_DIR}/behaviour_row.cpp ${CMAKE_CURRENT_LIST_DIR}/behaviours.hpp
                          ${CMAKE_CURRENT_LIST_DIR}/conversion_cases.hpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${behaviour_row_sources})
set(behaviour_row_stale FALSE)
foreach(source ${behaviour_row_sources})
  if(${source} IS_NEWER_THAN ${BEHAVIOUR_ROW})
    set(behaviour_row_stale TRUE)
  endif()
endforeach()
if(behaviour_row_stale)
  set(werror "")
  if(LSTPATHS_WERROR)
    set(werror -Werror)
  endif()
  execute_process(COMMAND ${LSTPATHS_BUILD_CXX} -std=c++17 -O1 -Wall -Wextra -Wpedantic ${werror}
                          -I${CMAKE_CURRENT_LIST_DIR}/.. -o ${BEHAVIOUR_ROW}
                          ${CMAKE_CURRENT_LIST_DIR}/behaviour_row.cpp
                  RESULT_VARIABLE built OUTPUT_VARIABLE why ERROR_VARIABLE why)
  if(NOT built EQUAL 0)
    file(REMOVE ${BEHAVIOUR_ROW})
    message(FATAL_ERROR "${LSTPATHS_BUILD_CXX} could not build behaviour_row:\n${why}")
  endif()
endif()

cmake_path(SET BEHAVIOURS_DIR NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../behaviours)
function(behaviour_rows_for host out)
  execute_process(COMMAND ${BEHAVIOUR_ROW} list ${BEHAVIOURS_DIR} ${host}
                  OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
