// Windows only: the long-path form of a name, and the root a name starts
// with.
#pragma once

#include <cstddef>
#include <string>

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
