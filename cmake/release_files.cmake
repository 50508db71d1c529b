# Every file a user downloads, into build/release-files, with SHA256SUMS:
#   lstpaths-VERSION.tar.gz                the sources (cmake/source_files.cmake)
#   lstpaths_VERSION_ARCH.deb              dpkg-buildpackage's, built from that tarball
#   lstpaths-VERSION-linux-ARCH.tar.gz     a static lstpaths for x86_64, i686, armhf and
#                                          aarch64: bin/, share/man/, share/doc/lstpaths/
#   lstpaths-VERSION-win64.zip             a Release build for Windows (mingw-w64), and
#   lstpaths-VERSION-win32.zip             the same for 32-bit Windows
#   LSTPATHS.ZIP                           the FreeDOS package of a Release build for DOS
# The same bytes from the same commit, whatever the folder, the time, TZ and
# umask: SOURCE_DATE_EPOCH as cmake/source_files.cmake gives it, archives as
# it writes them, build paths mapped out (cmake/reproducible_build.cmake).
# Sources that differ from their commit, or from the source tarball they
# were unpacked from, are refused: the files would not be theirs.
# Run by the release_files target of the release preset's build:
#   cmake -DSOURCE=dir -DBUILD=build_dir -DVERSION=x.y.z -P release_files.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/source_files.cmake)
set(out ${SOURCE}/build/release-files)
set(stage ${BUILD}/release-stage)
set(hosts ${BUILD}/release-hosts)

lstpaths_source_changes(${SOURCE} changes)
if(changes)
  message(FATAL_ERROR "the sources differ from the last commit or the source tarball they come from, "
                      "so the release would not be theirs; commit, stash or remove these first:\n${changes}")
endif()
lstpaths_source_date_epoch(${SOURCE} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
# Zips record local times; the release's are UTC.
set(ENV{TZ} UTC)
file(REMOVE_RECURSE ${out} ${stage})
file(MAKE_DIRECTORY ${out} ${stage})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${log}")
  endif()
endfunction()

# A Release build of its own for one host, with the build paths mapped out.
function(host_build name)
  set(dir ${hosts}/${name})
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${dir} -G Ninja -DCMAKE_BUILD_TYPE=Release
      -DBUILD_TESTING=OFF -DLSTPATHS_WERROR=ON
      -DCMAKE_PROJECT_INCLUDE=${SOURCE}/cmake/reproducible_build.cmake ${ARGN})
  run(${CMAKE_COMMAND} --build ${dir})
endfunction()

# The install tree of the host build ${host}, stripped, as the archive
# ${out}/${file}: under the folder ${top}, or at its top if that is empty.
function(archive_install host top file)
  set(tree ${stage}/${host})
  run(${CMAKE_COMMAND} --install ${hosts}/${host} --prefix ${tree}/${top} --strip)
  file(GLOB_RECURSE members RELATIVE ${tree} ${tree}/*)
  lstpaths_archive(${tree} "${members}" ${out}/${file} ${epoch})
endfunction()

# The sources, and from them, as Debian builds packages, the .deb.
set(sources lstpaths-${VERSION})
lstpaths_source_archive(${SOURCE} ${out}/${sources}.tar.gz ${sources}/ ${epoch})
file(MAKE_DIRECTORY ${stage}/debian)
run(tar -xzf ${out}/${sources}.tar.gz -C ${stage}/debian)
run(dpkg-buildpackage -us -uc -b WORKING_DIRECTORY ${stage}/debian/${sources})
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
file(COPY_FILE ${stage}/debian/lstpaths_${VERSION}_${arch}.deb ${out}/lstpaths_${VERSION}_${arch}.deb)

# The Linux programs, static, so that they run on any Linux of their
# processor: no C library, libstdc++ or libgcc_s of a given version needed.
# Hardened as Debian's flags harden the .deb's program (dpkg-buildflags with
# hardening=+all): a stack protector and _FORTIFY_SOURCE=2 here, RELRO bound
# now as every POSIX build links (cli/CMakeLists.txt), and position-
# independent where the C library has static-pie start files, as all but
# armhf's have. Their build folders stay for the release checks
# (tests/release/static_programs.cmake), their compile commands kept.
set(hardening "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
foreach(target x86_64 i686 armhf aarch64)
  set(link -static-pie)
  if(target STREQUAL x86_64)
    set(toolchain "")
  elseif(target STREQUAL i686)
    set(toolchain --toolchain ${SOURCE}/cmake/i686-linux-gnu.cmake)
  elseif(target STREQUAL armhf)
    set(toolchain --toolchain ${SOURCE}/cmake/arm-linux-gnueabihf.cmake)
    set(link -static)
  else()
    set(toolchain --toolchain ${SOURCE}/cmake/aarch64-linux-gnu.cmake)
  endif()
  host_build(linux-${target} ${toolchain} "-DCMAKE_CXX_FLAGS=${hardening}"
             -DCMAKE_EXE_LINKER_FLAGS=${link} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  archive_install(linux-${target} lstpaths-${VERSION}-linux-${target} lstpaths-${VERSION}-linux-${target}.tar.gz)
endforeach()

# Windows and DOS, zipped as the others are archived, from the install
# trees packaging.cmake lays out.
host_build(windows --toolchain ${SOURCE}/cmake/mingw-w64-x86_64.cmake)
archive_install(windows lstpaths-${VERSION}-win64 lstpaths-${VERSION}-win64.zip)
host_build(windows32 --toolchain ${SOURCE}/cmake/mingw-w64-i686.cmake)
archive_install(windows32 lstpaths-${VERSION}-win32 lstpaths-${VERSION}-win32.zip)
host_build(dos -DLSTPATHS_DOS=ON)
archive_install(dos "" LSTPATHS.ZIP)

# The checksums, in the form sha256sum -c reads.
file(GLOB files RELATIVE ${out} ${out}/*)
list(SORT files)
set(sums "")
foreach(name ${files})
  file(SHA256 ${out}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${out}/SHA256SUMS "${sums}")
message(STATUS "release files of SOURCE_DATE_EPOCH=${epoch} in ${out}:\n${sums}")
