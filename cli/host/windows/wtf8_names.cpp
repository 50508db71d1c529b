#include "cli/host/windows/wtf8_names.hpp"

#include <cstring>

#include <windows.h>

std::string wtf8_from_wide(const std::wstring& wide)
{
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        unsigned long c = static_cast<unsigned short>(wide[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            const unsigned long low = static_cast<unsigned short>(wide[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::size_t next_wide_units(const char*& at, const char* end, wchar_t* out)
{
    const auto lead = static_cast<unsigned char>(*at);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned long c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    std::size_t n = 1;
    for (; n < length && at + n < end; ++n)
        c = (c << 6) | (static_cast<unsigned char>(at[n]) & 0x3F);
    at += n;
    if (c >= 0x10000) {
        c -= 0x10000;
        out[0] = static_cast<wchar_t>(0xD800 + (c >> 10));
        out[1] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        return 2;
    }
    out[0] = static_cast<wchar_t>(c);
    return 1;
}

std::wstring wide_from_wtf8(const std::string& wtf8)
{
    std::wstring out;
    const char* const end = wtf8.data() + wtf8.size();
    for (const char* at = wtf8.data(); at < end;) {
        wchar_t units[2];
        out.append(units, next_wide_units(at, end, units));
    }
    return out;
}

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
