// Every way of finding lines on targets with no scan of their own (DOS, and
// processors other than x86-64): the byte-at-a-time scan and the search.
#include "listing/dos_text/scan/window_scan.hpp"

std::size_t runnable_window_scans(named_window_scan* into, std::size_t room)
{
    const named_window_scan all[] = {{"portable", scan_windows_portable}, {"search", nullptr}};
    std::size_t n = 0;
    for (; n < 2 && n < room; ++n)
        into[n] = all[n];
    return n;
}
