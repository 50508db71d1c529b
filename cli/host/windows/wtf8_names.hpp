// Windows only: between the WTF-8 names the run handles and UTF-16 names.
#pragma once

#include <string>

// WTF-8 is UTF-8 that also encodes an unpaired surrogate, which NTFS allows in
// a name: the two conversions undo each other exactly, so a name goes from the
// command line to the file system unchanged.
std::string wtf8_from_wide(const std::wstring& wide);
std::wstring wide_from_wtf8(const std::string& wtf8);

// The name in the code page of the console, for bytes written to a file or
// pipe; what the code page cannot show becomes a stand-in character.
std::string console_bytes_from_wtf8(const std::string& wtf8);

// The name a file is opened by: as given while it is short; past the classic
// 260-character limit, the full path in the \\?\ form that lifts the limit.
std::wstring name_to_open(const std::wstring& name);

// The \\?\ form of a full path (C:\... or \\server\share\...).
std::wstring extended_length_form(const std::wstring& full_path);
