// The command-line arguments after the program's name.
#pragma once

#include <cstddef>

struct argument_list {
    std::size_t count;
    const char* const* values;  // each ends in a NUL
};

// Elsewhere than on Windows and DOS they are the bytes as typed. On Windows
// they come from the wide command line, turned into WTF-8 (UTF-8 that also
// carries an unpaired surrogate), so that the files layer opens exactly the
// name typed. On DOS they are the words of the command tail.
argument_list program_arguments(int argc, char** argv);
