// The files of a run: finding and opening the listing, opening the output,
// and the reads and writes of open files.
//
// cli/host/ is what every host gives the run, as headers: this one,
// console.hpp, arguments.hpp and process.hpp; file_streams.cpp turns any
// host's os_read and os_write into the byte_source and byte_sink of
// listing/dos_text/. Each host has its own folder, with one file per header
// and no host suffix: posix/, windows/. CMake builds exactly one of them.
// (DOS has a program of its own, in 8086 assembly, in dos/.)
#pragma once

#include "listing/convert_listing.hpp"

#include <cstddef>
#include <cstdint>

// Opens the listing for reading: `name` itself when it is there and not a
// folder, otherwise, as DOS would find it, the entry of the current folder that
// is not a folder and whose name equals it ignoring ASCII letter case (the first
// in byte order when there are several). Stores the name opened in
// `opened_name`, which has room for as many bytes as `name` and its NUL: a
// name that matches it ignoring case is as long. Returns -1 when there is no
// such file, NO_MEMORY_FOR_THE_LISTING when memory ran out in the search for
// it (whether it is there is then not known).
int open_listing(const char* name, char* opened_name);
constexpr int NO_MEMORY_FOR_THE_LISTING = -2;

// Opens the output for writing, created when missing, then empties it.
// Refuses (returns -1, nothing created or emptied) when it is the listing
// itself under any name or link, or a name in the listing's folder that DOS
// would take for `listing_name`: emptying or creating it would destroy the
// listing or stand in for it in later runs.
int open_output(const char* name, const char* listing_name, int listing_fd);

// Closes a file; false if the close reported an error (data may be lost).
bool close_file(int fd);

// The output as its writes have left it: the bytes they took, and how many
// of those end with the last line end among them. A write that fails may
// leave part of a line, which would end the output in a path that was never
// in the listing; the run cuts it back to whole_lines.
struct output_account {
    int fd;
    std::uint64_t written;
    std::uint64_t whole_lines;
};

// Cuts an open file back to its first `size` bytes; false where it cannot
// be cut (a pipe, a device, a failing disk).
bool cut_file(int fd, std::uint64_t size);

// The reads and writes of an open file, in binary: CR LF is the DOS text
// code's to write, and no runtime may add or take away a byte. os_read and
// os_write are the host's calls, with byte_source's and byte_sink's results;
// file_source and file_sink hand them to the reader and writer.
long os_read(int fd, char* into, std::size_t capacity);
long os_write(int fd, const char* bytes, std::size_t length);
byte_source file_source(int fd);
byte_sink file_sink(int fd);
// A sink that keeps the output's account as it writes.
byte_sink output_sink(output_account& output);

