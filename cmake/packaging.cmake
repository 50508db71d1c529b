# The packages: the DOS zip in the FreeDOS layout; elsewhere the install
# tree, a .deb and a .tar.gz.
if(LSTPATHS_DOS)
  # The DOS package: a zip in the FreeDOS package layout, every file DOS
  # text (CR LF) with an 8.3 name.
  set(dos_docs ${CMAKE_BINARY_DIR}/dos_package)
  configure_file(doc/dos/LSTPATHS.TXT.in ${dos_docs}/LSTPATHS.TXT @ONLY NEWLINE_STYLE DOS)
  configure_file(doc/dos/LSTPATHS.LSM.in ${dos_docs}/LSTPATHS.LSM @ONLY NEWLINE_STYLE DOS)
  configure_file(LICENSE ${dos_docs}/LICENSE.TXT @ONLY NEWLINE_STYLE DOS)
  install(PROGRAMS $<TARGET_FILE:lstpaths> DESTINATION BIN RENAME LSTPATHS.COM)
  install(FILES ${dos_docs}/LSTPATHS.LSM DESTINATION APPINFO)
  install(FILES ${dos_docs}/LSTPATHS.TXT ${dos_docs}/LICENSE.TXT DESTINATION DOC/LSTPATHS)
  set(CPACK_PACKAGE_NAME lstpaths)
  set(CPACK_PACKAGE_FILE_NAME LSTPATHS)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
else()
  # The man page and the changelog are installed compressed, as Debian has them;
  # gzip -n keeps no name or time stamp, so the same sources give the same bytes.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(compressed_docs "")
  foreach(doc doc/lstpaths.1 doc/debian/changelog)
    get_filename_component(doc_name ${doc} NAME)
    set(doc_copy ${CMAKE_BINARY_DIR}/compressed/${doc_name})
    add_custom_command(OUTPUT ${doc_copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${doc} ${doc_copy}
      COMMAND ${GZIP_PROGRAM} -9nf ${doc_copy}
      DEPENDS ${doc} VERBATIM)
    list(APPEND compressed_docs ${doc_copy}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})

  include(GNUInstallDirs)
  install(TARGETS lstpaths RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/compressed/lstpaths.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md doc/debian/copyright ${CMAKE_BINARY_DIR}/compressed/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_PACKAGE_NAME lstpaths)
  set(CPACK_PACKAGE_VENDOR "lstpaths developers")
  set(CPACK_PACKAGE_CONTACT "lstpaths maintainers <maintainers@users.noreply.c-seed-dc238fe0.example>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a DOS directory listing into a flat list of full paths")
  set(CPACK_PACKAGE_DESCRIPTION "lstpaths reads the listing korvex.vdx, in which each group of file names
  stands under a line naming their directory, and writes the full path of
  every file, one CR LF line each. It keeps the DOS text rules on every
  system: CR dropped on reading, Ctrl-Z ends the listing, CR LF written.")
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  include(CPack)
endif()

