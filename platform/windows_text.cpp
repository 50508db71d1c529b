/*
 * Converts between UTF-16 and byte strings in two calls, one to measure the result and one to fill
 * a string of that size. UTF-8 reaches the console's code page by way of UTF-16. If measuring
 * fails, the result is an empty string.
 */
#include "platform/windows_text.hpp"

#include <windows.h>

namespace {

std::string narrow(const std::wstring& wide, UINT code_page)
{
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (wide.empty())
        return {};
    int size = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                   nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                            size, nullptr, nullptr);
    return out;
}

} // namespace

std::string utf8_from_wide(const wchar_t* wide)
{
    return narrow(wide, CP_UTF8);
}

std::wstring wide_from_utf8(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

std::string console_bytes_from_utf8(const std::string& utf8)
{
    // GetConsoleOutputCP gives 0 when there is no console; the ANSI code page is used then.
    UINT code_page = GetConsoleOutputCP();
    return narrow(wide_from_utf8(utf8), code_page != 0 ? code_page : GetACP());
}
