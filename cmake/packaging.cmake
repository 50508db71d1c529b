# What each host's install holds, laid out as its ecosystem has packages:
#   DOS      the FreeDOS layout of LSTPATHS.ZIP, with the sources as
#            SOURCE/LSTPATHS/SOURCES.ZIP (CPack zips it for the dos preset)
#   Windows  lstpaths.exe, README.txt and LICENSE.txt in CR LF (the zip
#            lstpaths-VERSION-win64.zip, or -win32 for 32-bit Windows)
#   others   bin/, share/man/, share/doc/lstpaths/ (the Debian package in
#            debian/ installs the same, less the files debhelper installs
#            itself)
# cmake/release_files.cmake archives the stripped installs, and makes the
# .deb and the source tarball, into build/release-files.
set(CPACK_PACKAGE_NAME lstpaths)
set(CPACK_PACKAGE_VENDOR "lstpaths developers")
set(CPACK_PACKAGE_CONTACT "lstpaths maintainers <maintainers@users.noreply.c-seed-dc238fe0.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a DOS directory listing into a flat list of full paths")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(LSTPATHS_DOS)
  # Every file DOS text (CR LF) with an 8.3 name.
  set(dos_docs ${CMAKE_BINARY_DIR}/dos_package)
  configure_file(doc/dos/LSTPATHS.TXT.in ${dos_docs}/LSTPATHS.TXT @ONLY NEWLINE_STYLE DOS)
  configure_file(doc/dos/LSTPATHS.LSM.in ${dos_docs}/LSTPATHS.LSM @ONLY NEWLINE_STYLE DOS)
  configure_file(LICENSE ${dos_docs}/LICENSE.TXT @ONLY NEWLINE_STYLE DOS)
  # The committed files, as the source tarball holds them; made at every
  # build, since a commit can change the list without touching this build.
  add_custom_target(dos_sources_zip ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTPUT=${dos_docs}/SOURCES.ZIP
            -P ${PROJECT_SOURCE_DIR}/cmake/source_files.cmake
    BYPRODUCTS ${dos_docs}/SOURCES.ZIP VERBATIM)
  install(PROGRAMS ${lstpaths_COM} DESTINATION BIN RENAME LSTPATHS.COM)
  install(FILES ${dos_docs}/LSTPATHS.LSM DESTINATION APPINFO)
  install(FILES ${dos_docs}/LSTPATHS.TXT ${dos_docs}/LICENSE.TXT DESTINATION DOC/LSTPATHS)
  install(FILES ${dos_docs}/SOURCES.ZIP DESTINATION SOURCE/LSTPATHS)
  set(CPACK_PACKAGE_FILE_NAME LSTPATHS)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
elseif(WIN32)
  # The zip's name and the Windows it runs on, by the program's width.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(LSTPATHS_WINDOWS_ZIP lstpaths-${PROJECT_VERSION}-win32.zip)
    set(LSTPATHS_WINDOWS_RUNS_ON "32-bit and 64-bit Windows 7 to 11")
  else()
    set(LSTPATHS_WINDOWS_ZIP lstpaths-${PROJECT_VERSION}-win64.zip)
    set(LSTPATHS_WINDOWS_RUNS_ON "64-bit Windows 7 to 11")
  endif()
  set(win_docs ${CMAKE_BINARY_DIR}/windows_package)
  configure_file(doc/windows/README.txt.in ${win_docs}/README.txt @ONLY NEWLINE_STYLE DOS)
  configure_file(LICENSE ${win_docs}/LICENSE.txt @ONLY NEWLINE_STYLE DOS)
  install(TARGETS lstpaths RUNTIME DESTINATION .)
  install(FILES ${win_docs}/README.txt ${win_docs}/LICENSE.txt DESTINATION .)
else()
  # The man page and the changelog are installed compressed, as Debian has
  # them; gzip -n keeps no name or time stamp, so the same sources give the
  # same bytes. The Debian source package installs the copyright and the
  # changelog itself (LSTPATHS_DEBIAN_DOCS=OFF); other installs get the
  # license as LICENSE too, under the name users look for.
  option(LSTPATHS_DEBIAN_DOCS "Install the copyright and the changelog" ON)
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(docs ${CMAKE_BINARY_DIR}/compressed)
  configure_file(doc/lstpaths.1.in ${docs}/lstpaths.1 @ONLY)
  configure_file(debian/changelog ${docs}/changelog COPYONLY)
  add_custom_command(OUTPUT ${docs}/lstpaths.1.gz ${docs}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${docs}/lstpaths.1 ${docs}/changelog
    DEPENDS ${docs}/lstpaths.1 ${docs}/changelog VERBATIM)
  add_custom_target(compressed_docs ALL DEPENDS ${docs}/lstpaths.1.gz ${docs}/changelog.gz)

  include(GNUInstallDirs)
  install(TARGETS lstpaths RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${docs}/lstpaths.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(LSTPATHS_DEBIAN_DOCS)
    install(FILES LICENSE debian/copyright ${docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()

  # Every package and archive of a release (cmake --workflow --preset release).
  add_custom_target(release_files
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}
            -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/release_files.cmake
    DEPENDS lstpaths compressed_docs USES_TERMINAL VERBATIM)
endif()
