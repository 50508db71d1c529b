// Every way of finding lines on targets with no scan of their own (DOS, and
// processors other than x86-64): the byte-at-a-time scan and the search.
#include "listing/dos_text/scan/window_scan.hpp"

std::size_t runnable_line_finders(line_finder* into, std::size_t room)
{
    const line_finder all[] = {PORTABLE_WINDOWS, BYTE_SEARCH};
    std::size_t n = 0;
    for (const line_finder& finder : all)
        if (n < room)
            into[n++] = finder;
    return n;
}
