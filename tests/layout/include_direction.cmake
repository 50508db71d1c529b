cmake_policy(VERSION 3.20)
# Fails when a source file includes across a boundary of the layout:
#   listing/ includes nothing of cli/ (the conversion knows no host);
#   cli/host/<host>/ includes nothing of another host's folder;
#   listing/dos_text/ (DOS text) includes nothing of the rest of listing/
#   (the listing's format);
#   listing/dos_text/line_scans/ is included only by itself and the reader
#   (but its interface, line_scan.hpp, by whatever takes scanned lines), and
#   includes nothing else of listing/ and names nothing of the reader;
#   the writer includes nothing of the reader, not even through another file;
#   the format's rule (a backslash makes a directory line) is written in one
#   place, convert_listing: no other file of listing/ names the byte (the
#   line scans mark whatever byte their handler names);
#   no file includes, through any chain, a file that includes it back.
#   cmake -DSOURCE=<top of the tree> -P include_direction.cmake
file(GLOB_RECURSE sources RELATIVE "${SOURCE}"
     "${SOURCE}/listing/*" "${SOURCE}/cli/*")
list(FILTER sources INCLUDE REGEX "\\.(cpp|hpp|h|S)$")
set(hosts posix windows dos)
set(faults "")
# The tree's own includes of each file, as include_<n>, n its place in sources.
set(n 0)
foreach(source IN LISTS sources)
  file(STRINGS "${SOURCE}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(own_host "")
  if(source MATCHES "^cli/host/([^/]+)/")
    set(own_host "${CMAKE_MATCH_1}")
  endif()
  set(include_${n} "")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
    if(included MATCHES "^(listing|cli)/")
      list(APPEND include_${n} "${included}")
    endif()
    if(source MATCHES "^listing/" AND included MATCHES "^cli/")
      list(APPEND faults "${source}: includes ${included}: listing/ may not include cli/")
    endif()
    if(included MATCHES "^listing/dos_text/line_scans/" AND NOT included MATCHES "/line_scan\\.hpp$"
       AND NOT source MATCHES "^listing/dos_text/(line_scans/|reader\\.)")
      list(APPEND faults "${source}: includes ${included}: only line_scans/ and the reader may")
    endif()
    if(source MATCHES "^listing/dos_text/line_scans/" AND included MATCHES "^listing/"
       AND NOT included MATCHES "^listing/dos_text/line_scans/")
      list(APPEND faults "${source}: includes ${included}: a scan includes nothing but line_scans/")
    endif()
    if(source MATCHES "^listing/dos_text/" AND included MATCHES "^listing/" AND NOT included MATCHES "^listing/dos_text/")
      list(APPEND faults "${source}: includes ${included}: DOS text includes nothing of the listing's format")
    endif()
    foreach(host IN LISTS hosts)
      if(included MATCHES "^cli/host/${host}/" AND NOT host STREQUAL own_host)
        list(APPEND faults "${source}: includes ${included}: only cli/host/${host}/ may")
      endif()
    endforeach()
  endforeach()
  if(source MATCHES "^listing/dos_text/line_scans/")
    file(STRINGS "${SOURCE}/${source}" reader_words REGEX "dos_text_reader|fill_dos_text|copy_line_part|copied_line")
    if(reader_words)
      list(APPEND faults "${source}: names the reader: a scan calls nothing of it")
    endif()
  endif()
  if(source MATCHES "^listing/" AND NOT source MATCHES "^listing/convert_listing\\.")
    file(STRINGS "${SOURCE}/${source}" format_words REGEX "backslash|'\\\\\\\\'")
    if(format_words)
      list(APPEND faults "${source}: knows the backslash: the format's rule is convert_listing's alone")
    endif()
  endif()
  math(EXPR n "${n} + 1")
endforeach()

# Every file a file reaches through its includes.
function(reached_from source out)
  set(seen "")
  list(FIND sources "${source}" at)
  set(work ${include_${at}})
  while(work)
    list(POP_FRONT work next)
    if(next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${next}")
    list(FIND sources "${next}" at)
    if(at GREATER -1)
      list(APPEND work ${include_${at}})
    endif()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

foreach(source IN LISTS sources)
  reached_from("${source}" reached)
  if(source IN_LIST reached)
    list(APPEND faults "${source}: includes itself back through its includes")
  endif()
  if(source MATCHES "^listing/dos_text/writer\\." AND "listing/dos_text/reader.hpp" IN_LIST reached)
    list(APPEND faults "${source}: reaches the reader, and the writer may include nothing of it")
  endif()
endforeach()

list(LENGTH sources checked)
if(faults)
  string(REPLACE ";" "\n  " faults "${faults}")
  message(FATAL_ERROR "includes against the layout:\n  ${faults}")
endif()
message(STATUS "${checked} files under listing/ and cli/ include along the layout")
