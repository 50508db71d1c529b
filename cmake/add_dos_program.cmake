# add_dos_program(NAME SOURCE [DEFINES...]): NAME.com, a DOS .COM of 8086
# code, assembled by nasm from SOURCE (relative to the calling folder) into
# the calling folder's build folder, where a map the source asks for goes
# too. The files it includes are found from the project's top, and are its
# dependencies. A target NAME builds it; NAME_COM is set to its path.
find_program(NASM_PROGRAM nasm REQUIRED)
function(add_dos_program name source)
  set(program ${CMAKE_CURRENT_BINARY_DIR}/${name}.com)
  get_filename_component(source ${source} ABSOLUTE)
  set(defines "")
  foreach(define ${ARGN})
    list(APPEND defines -D${define})
  endforeach()
  add_custom_command(OUTPUT ${program}
    COMMAND ${NASM_PROGRAM} -f bin -I ${PROJECT_SOURCE_DIR}/ ${defines} -M -MT ${name}.com -MF ${name}.d ${source}
    COMMAND ${NASM_PROGRAM} -f bin -I ${PROJECT_SOURCE_DIR}/ ${defines} -o ${name}.com ${source}
    DEPENDS ${source} DEPFILE ${CMAKE_CURRENT_BINARY_DIR}/${name}.d
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${program})
  set(${name}_COM ${program} PARENT_SCOPE)
endfunction()
