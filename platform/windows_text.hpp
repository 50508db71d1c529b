// Windows only: between the UTF-8 that the run handles and UTF-16 names.
#pragma once

#include <string>

std::string utf8_from_wide(const wchar_t* wide);
std::wstring wide_from_utf8(const std::string& utf8);
// The name in the code page of the console, for bytes written to a file or pipe.
std::string console_bytes_from_utf8(const std::string& utf8);
