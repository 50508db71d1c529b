// Lines found by searching a read for each line's end, a line at a time:
// where a processor searches bytes with its string instructions faster than
// it builds 64-bit masks (the 16-bit DOS build, whose memchr is repne scasb).
#pragma once

#include "listing/dos_text/reader.hpp"

#include <cstring>

// The first `byte` in [from, end), or end.
inline const char* find_byte(const char* from, const char* end, char byte)
{
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

// for_each_line by search: per line one search for its LF and one for a
// backslash in it; the search for CRs runs ahead and is redone only once a
// line has passed the CR it found, so each byte is searched for a CR once.
template <typename On_line>
On_line for_each_line_by_search(dos_text_reader& reader, On_line on_line)
{
    bool copied = false;          // the current line's start is in copied_line
    bool copied_backslash = false;
    while (fill_dos_text(reader)) {
        const char* const bytes = reader.read.bytes;
        const char* const end = bytes + reader.end;
        const char* start = bytes;
        const char* cr = nullptr;  // the first CR at or after start, or end
        for (const char* lf; (lf = find_byte(start, end, '\n')) != end; start = lf + 1) {
            if (cr == nullptr || cr < start)
                cr = find_byte(start, end, '\r');
            dos_text_line line;
            // A CR right before the LF goes without a copy; any other is
            // stray, and the line is copied without its CRs.
            if (copied || cr + 1 < lf) {
                const bool backslash = copied_backslash || find_byte(start, lf, '\\') != lf;
                if (!copy_line_part(reader, copied, start, static_cast<std::size_t>(lf - start)))
                    return on_line;
                line = copied_line(reader, backslash);
            } else {
                const char* const text_end = cr + 1 == lf ? cr : lf;
                line = {std::string_view(start, static_cast<std::size_t>(text_end - start)),
                        find_byte(start, text_end, '\\') != text_end};
            }
            copied = copied_backslash = false;
            if (!on_line(line))
                return on_line;
        }
        // The line goes on past this read.
        if (start < end) {
            copied_backslash = copied_backslash || find_byte(start, end, '\\') != end;
            if (!copy_line_part(reader, copied, start, static_cast<std::size_t>(end - start)))
                return on_line;
            copied = true;
        }
    }
    if (copied && !reader.failed)
        on_line(copied_line(reader, copied_backslash));
    return on_line;
}
