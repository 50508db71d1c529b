// The lines of DOS text, one call of on_line each, found the way the
// reader was opened for.
#pragma once

#include "listing/dos_text/lines_by_search.hpp"
#include "listing/dos_text/lines_by_windows.hpp"
#include "listing/dos_text/reader.hpp"
#if defined(__x86_64__)
#include "listing/dos_text/lines_by_vectors.hpp"
#endif

// Calls on_line(const dos_text_line&) for each line in order, until the text
// ends or on_line returns false, and returns on_line as it is then (its state
// is held by value, where the line loop keeps it in registers). A line's text
// stays valid only during its call. A last line without an LF is handed out
// whole; a line cut short by a failure is not (reader.failed tells of it).
template <typename On_line>
On_line for_each_line(dos_text_reader& reader, On_line on_line)
{
    switch (reader.finder.search) {
#if defined(__x86_64__)
    case line_search::vectors:
        return for_each_line_by_vectors(reader, on_line);
#endif
    case line_search::windows:
        return for_each_line_by_windows(reader, on_line);
    default:
        return for_each_line_by_search(reader, on_line);
    }
}
