#include "cli/host/arguments.hpp"

#include "cli/host/windows/wtf8_names.hpp"

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <new>
#include <string>

argument_list program_arguments(int argc, char** argv)
{
    const argument_list as_given{argc > 0 ? static_cast<std::size_t>(argc - 1) : 0, argc > 0 ? argv + 1 : argv};
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count < 1)
        return as_given;
    // Kept for the whole run, as the C runtime keeps argv. Without the memory
    // for them, the C runtime's own arguments serve: a run must not abort.
    auto** values = new (std::nothrow) char*[static_cast<std::size_t>(count)];
    for (int i = 1; values != nullptr && i < count; ++i) {
        try {
            const std::string name = wtf8_from_wide(wide[i]);
            values[i - 1] = new char[name.size() + 1];
            std::memcpy(values[i - 1], name.c_str(), name.size() + 1);
        } catch (const std::bad_alloc&) {
            values = nullptr;
        }
    }
    LocalFree(wide);
    if (values == nullptr)
        return as_given;
    return {static_cast<std::size_t>(count - 1), values};
}
