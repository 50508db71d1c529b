/*
 * Lists the arguments from the wide command line on Windows, and from argv elsewhere or when that
 * line cannot be split.
 */
#include "platform/arguments.hpp"

#ifdef _WIN32
#include "platform/windows_text.hpp"

#include <windows.h>
#include <shellapi.h>
#endif

std::vector<std::string> program_arguments(int argc, char** argv)
{
#ifdef _WIN32
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i)
            arguments.push_back(utf8_from_wide(wide[i]));
        LocalFree(wide);
        return arguments;
    }
#endif
    // An argc of 0 gives an empty list.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
