#include "cli/host/windows/long_paths.hpp"

#include <cstring>

#include <windows.h>

std::wstring extended_length_form(const std::wstring& full_path)
{
    if (full_path.compare(0, 4, L"\\\\?\\") == 0 || full_path.compare(0, 4, L"\\\\.\\") == 0)
        return full_path;
    if (full_path.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full_path.substr(2);
    return L"\\\\?\\" + full_path;
}

std::wstring name_to_open_for(const std::wstring& name, const std::wstring& full_path)
{
    // Below the limit, the name is used exactly as typed.
    if (full_path.empty() || full_path.size() < MAX_PATH - 12)
        return name;
    return extended_length_form(full_path);
}

std::wstring name_to_open(const std::wstring& name)
{
    // The \\?\ form is taken literally, so the name is made a full path with
    // its . and .. resolved and its slashes turned into backslashes first; the
    // length of that full path is what meets the limit.
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return name;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return name;
    full.resize(length);
    return name_to_open_for(name, full);
}

namespace {

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// Where `count` components from `at` on, each ended by a separator, end: the
// position past the last separator, or 0 when the name ends first.
std::size_t past_components(const char* name, std::size_t at, int count)
{
    for (; count > 0; --count) {
        while (name[at] != '\0' && !is_separator(name[at]))
            ++at;
        if (name[at] == '\0')
            return 0;
        ++at;
    }
    return at;
}

} // namespace

std::size_t root_length(const char* name)
{
    const bool two = is_separator(name[0]) && is_separator(name[1]);
    if (two && (name[2] == '?' || name[2] == '.') && is_separator(name[3])) {
        const char* rest = name + 4;
        if (rest[0] != '\0' && rest[1] == ':' && is_separator(rest[2]))
            return 7;
        if (_strnicmp(rest, "UNC", 3) == 0 && is_separator(rest[3]))
            return past_components(name, 8, 2);
        return past_components(name, 4, 1);
    }
    if (two)
        return past_components(name, 2, 2);
    if (name[0] != '\0' && name[1] == ':' && is_separator(name[2]))
        return 3;
    return is_separator(name[0]) ? 1 : 0;
}
