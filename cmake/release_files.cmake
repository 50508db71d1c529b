# Every file a user downloads, into build/release-files, with SHA256SUMS:
#   lstpaths_VERSION_amd64.deb             CPack's, from the native build
#   lstpaths-VERSION-linux-x86_64.tar.gz   the install tree with LICENSE and README.md at its top
#   lstpaths-VERSION.tar.gz                the sources (git archive of HEAD)
#   lstpaths-VERSION-win64.zip             from a Release build for Windows (mingw-w64)
#   lstpaths-VERSION-dos.zip               LSTPATHS.ZIP of a Release build for DOS
# Run by the release_files target of the release preset's build:
#   cmake -DSOURCE=dir -DBUILD=native_build_dir -DVERSION=x.y.z -DCPACK=cpack -P release_files.cmake
cmake_minimum_required(VERSION 3.25)
set(out ${SOURCE}/build/release-files)
set(stage ${BUILD}/release-stage)
file(REMOVE_RECURSE ${out} ${stage})
file(MAKE_DIRECTORY ${out} ${stage})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${log}")
  endif()
endfunction()

# A tar.gz of one folder of the stage, the same bytes for the same files:
# names sorted, no owner, the release date as every file's time.
function(reproducible_tgz folder archive)
  file(STRINGS ${SOURCE}/debian/changelog stamp REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^.*>  " "" stamp "${stamp}")
  run(tar --sort=name --owner=0 --group=0 --numeric-owner "--mtime=${stamp}" -C ${stage} -cf ${stage}/${folder}.tar ${folder})
  run(gzip -9nf ${stage}/${folder}.tar)
  file(RENAME ${stage}/${folder}.tar.gz ${out}/${archive})
endfunction()

# The .deb, and the install tree as the Linux tar.gz.
run(${CPACK} -G DEB -B ${stage}/deb --config ${BUILD}/CPackConfig.cmake)
file(GLOB debs ${stage}/deb/*.deb)
file(COPY ${debs} DESTINATION ${out})
set(linux lstpaths-${VERSION}-linux-x86_64)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${stage}/${linux} --strip)
file(COPY ${SOURCE}/LICENSE ${SOURCE}/README.md DESTINATION ${stage}/${linux})
reproducible_tgz(${linux} ${linux}.tar.gz)

# The sources as committed.
run(git -C ${SOURCE} archive --format=tar --prefix=lstpaths-${VERSION}/ -o ${stage}/lstpaths-${VERSION}.tar HEAD)
run(gzip -9nf ${stage}/lstpaths-${VERSION}.tar)
file(RENAME ${stage}/lstpaths-${VERSION}.tar.gz ${out}/lstpaths-${VERSION}.tar.gz)

# Windows and DOS, each a Release build of its own.
foreach(host windows dos)
  set(dir ${SOURCE}/build/${host}-release)
  if(host STREQUAL windows)
    set(toolchain ${SOURCE}/cmake/mingw-w64-x86_64.cmake)
  else()
    set(toolchain ${SOURCE}/cmake/dos-i386-com.cmake)
  endif()
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${dir} -G Ninja --toolchain ${toolchain}
      -DCMAKE_BUILD_TYPE=Release -DLSTPATHS_TESTS=OFF -DLSTPATHS_WERROR=ON)
  run(${CMAKE_COMMAND} --build ${dir})
  run(${CPACK} -G ZIP -B ${stage}/${host} --config ${dir}/CPackConfig.cmake)
endforeach()
file(COPY ${stage}/windows/lstpaths-${VERSION}-win64.zip DESTINATION ${out})
file(COPY_FILE ${stage}/dos/LSTPATHS.zip ${out}/lstpaths-${VERSION}-dos.zip)

# The checksums, in the form sha256sum -c reads.
file(GLOB files RELATIVE ${out} ${out}/*)
list(SORT files)
set(sums "")
foreach(name ${files})
  file(SHA256 ${out}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${out}/SHA256SUMS "${sums}")
message(STATUS "release files in ${out}:\n${sums}")
