/*
 * Splits the wide command line and converts what follows the program's name, or copies argv when
 * the split fails.
 */
#include "platform/arguments.hpp"

#include "platform/windows_text.hpp"

#include <windows.h>
#include <shellapi.h>

std::vector<std::string> program_arguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(wtf8_from_wide(wide[i]));
    // One block holds the array and its strings, so it is freed after the conversions.
    LocalFree(wide);
    return arguments;
}
