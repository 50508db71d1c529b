// Targets with no scan of their own: the byte-at-a-time one.
#include "listing/dos_text/scan/window_scan.hpp"

window_scan best_window_scan()
{
    return scan_windows_portable;
}

std::size_t runnable_window_scans(named_window_scan* into, std::size_t room)
{
    const named_window_scan all[] = {{"portable", scan_windows_portable}, {"search", nullptr}};
    std::size_t n = 0;
    for (; n < 2 && n < room; ++n)
        into[n] = all[n];
    return n;
}
