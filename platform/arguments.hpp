// The command-line arguments after the program's name, as UTF-8 on Windows.
#pragma once

#include <string>
#include <vector>

// On Windows the arguments are taken from the wide command line, so a name in
// any characters the console can type reaches the file system intact; file
// names handed to platform/ are UTF-8 there. Elsewhere they are the bytes as
// typed.
std::vector<std::string> program_arguments(int argc, char** argv);
