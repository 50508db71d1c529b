# add_dos_program(NAME SOURCE): a .COM helper of the tests or the benchmarks,
# linked as lstpaths.com is, on its runtime (cli/host/dos/runtime).
function(add_dos_program name source)
  set(dos_script ${PROJECT_SOURCE_DIR}/cli/host/dos/runtime/lstpaths.ld)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive dos_runtime -Wl,--no-whole-archive
                        lstpaths_warnings)
  target_link_options(${name} PRIVATE -T ${dos_script})
  set_target_properties(${name} PROPERTIES SUFFIX .com LINK_DEPENDS ${dos_script})
endfunction()
