// The command-line arguments after the program's name.
#pragma once

#include <string>
#include <vector>

// Elsewhere than on Windows they are the bytes as typed. On Windows they come
// from the wide command line, turned into WTF-8 (UTF-8 that also carries an
// unpaired surrogate), so that the files layer opens exactly the name typed.
std::vector<std::string> program_arguments(int argc, char** argv);
