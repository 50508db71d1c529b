// Lines found by searching a read for each line's end, a line at a time: the
// way of every processor whose memchr beats building masks of its own (the C
// library's is written for the processor; DOS's is repne scasb).
#pragma once

#include "listing/dos_text/lines/shared_steps.hpp"

template <typename Reader, typename On_line>
On_line for_each_line_by_search(Reader& reader, On_line on_line)
{
    bool copied = false;  // the line under way's start is in copied_line
    while (fill_dos_text(reader)) {
        const char* at = reader.read.bytes;
        const char* const end = at + reader.end;
        while (at < end) {
            dos_text_line line;
            const searched found = search_line(reader, at, end, copied, line);
            if (found == searched::failed)
                return on_line;
            if (found == searched::past_read)
                break;
            if (!on_line(line))
                return on_line;
        }
    }
    hand_out_last_line(reader, copied, on_line);
    return on_line;
}
