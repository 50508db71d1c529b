#include "cli/host/arguments.hpp"

#include "cli/host/windows/wtf8_names.hpp"

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

argument_list program_arguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count < 1)
        return {argc > 0 ? static_cast<std::size_t>(argc - 1) : 0, argc > 0 ? argv + 1 : argv};
    // Kept for the whole run, as the C runtime keeps argv.
    auto** values = new char*[static_cast<std::size_t>(count)];
    for (int i = 1; i < count; ++i) {
        const std::string name = wtf8_from_wide(wide[i]);
        values[i - 1] = new char[name.size() + 1];
        std::memcpy(values[i - 1], name.c_str(), name.size() + 1);
    }
    LocalFree(wide);
    return {static_cast<std::size_t>(count - 1), values};
}
