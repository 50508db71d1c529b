// The lines of DOS text, one call of on_line each, found the way the
// reader was opened for.
#pragma once

#include "listing/dos_text/lines_by_search.hpp"
#include "listing/dos_text/lines_by_windows.hpp"
#include "listing/dos_text/reader.hpp"

// Calls on_line(const dos_text_line&) for each line in order, until the text
// ends or on_line returns false. A line's text stays valid only during its
// call. A last line without an LF is handed out whole; a line cut short by a
// failure is not (reader.failed tells of it). The lines are cut out of the
// reader's window masks, or searched for one by one when it has no scan.
template <typename On_line>
void for_each_line(dos_text_reader& reader, On_line&& on_line)
{
    if (reader.scan == nullptr)
        for_each_line_by_search(reader, on_line);
    else
        for_each_line_by_windows(reader, on_line);
}
