// The steps every way of finding lines shares: one line found by search, the
// copy of a line that spans reads, and the last line of the text.
#pragma once

#include "listing/dos_text/line.hpp"

#include <cstddef>
#include <string_view>

enum class searched {
    line,       // a line was found
    past_read,  // the line goes on past this read: its start is copied
    failed,     // the copy could not be made: the reader has failed
};

// The line from `at`, at most `end`, found by a search for its LF; `copied`
// tells that its start is already in the reader's copied_line, from earlier
// reads. On a line, `at` moves past its LF. A CR right before the LF goes
// without a copy; any other is stray, and the line is copied without its CRs.
template <typename Reader>
inline searched search_line(Reader& reader, const char*& at, const char* end, bool& copied, dos_text_line& line)
{
    const char* const lf = find_byte(at, end, '\n');
    if (lf == end) {
        if (!copy_line_part(reader, copied, at, static_cast<std::size_t>(end - at)))
            return searched::failed;
        copied = true;
        return searched::past_read;
    }
    const char* const cr = find_byte(at, lf, '\r');
    if (copied || cr + 1 < lf) {
        if (!copy_line_part(reader, copied, at, static_cast<std::size_t>(lf - at)))
            return searched::failed;
        line = copied_line(reader);
    } else {
        line = {std::string_view(at, static_cast<std::size_t>(cr - at)), find_byte(at, cr, '\\') != cr};
    }
    copied = false;
    at = lf + 1;
    return searched::line;
}

// At the text's end: the last line, if it has no LF, is handed out whole,
// unless a failure cut it short.
template <typename Reader, typename On_line>
inline void hand_out_last_line(const Reader& reader, bool copied, On_line& on_line)
{
    if (copied && !reader.failed)
        on_line(copied_line(reader));
}
