// Windows only: between the WTF-8 names the run handles and UTF-16 names.
#pragma once

#include <cstddef>
#include <string>

// WTF-8 is UTF-8 that also encodes an unpaired surrogate, which NTFS allows in
// a name: the two conversions undo each other exactly, so a name goes from the
// command line to the file system unchanged.
std::string wtf8_from_wide(const std::wstring& wide);
std::wstring wide_from_wtf8(const std::string& wtf8);

// Decodes the character at `at` (advanced past it) into out[0 .. 2): how many
// UTF-16 units it took. For a message written in pieces, without the heap.
std::size_t next_wide_units(const char*& at, const char* end, wchar_t* out);
