// The line loop of the way a reader was opened with.
#pragma once

#include "listing/dos_text/lines/line_finder.hpp"
#include "listing/dos_text/lines/search.hpp"
#if defined(__x86_64__)
#include "listing/dos_text/lines/avx2.hpp"
#endif

template <typename Reader, typename On_line>
On_line for_each_line_found(Reader& reader, On_line on_line)
{
#if defined(__x86_64__)
    if (reader.finder.way == line_way::avx2)
        return for_each_line_by_avx2(reader, on_line);
#endif
    return for_each_line_by_search(reader, on_line);
}
