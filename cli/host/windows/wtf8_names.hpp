// Windows only: between the WTF-8 names the run handles and UTF-16 names.
//
// cli/host/windows/ is the Windows host (mingw-w64): files opened by their
// UTF-16 names, binary; the console API for clearing and for messages.
// Besides the four services, these name conversions (exact both ways, the
// long-path form, the root a name starts with) and file_identity.hpp
// (telling two open files apart).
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

// The name a file is opened by: as given while its full path is short; past
// the classic 260-character limit, the full path in the \\?\ form that
// lifts the limit.
std::wstring name_to_open(const std::wstring& name);

// The decision of name_to_open, given the full path the name stands for
// (empty when it could not be had).
std::wstring name_to_open_for(const std::wstring& name, const std::wstring& full_path);

// The \\?\ form of a full path (C:\... or \\server\share\...).
std::wstring extended_length_form(const std::wstring& full_path);

// The length of the root a name starts with, its last separator included,
// or 0: \ (the current drive's), C:\, \\server\share\, and in the \\?\ and
// \\.\ forms \\?\C:\, \\?\UNC\server\share\ or a volume's \\?\Volume{...}\.
// A name right after it is in that root folder, not in what the name before
// its separator opens (the volume itself, or nothing).
std::size_t root_length(const char* name);
