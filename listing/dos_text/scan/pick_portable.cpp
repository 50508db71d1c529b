// Targets with no scan of their own: the byte-at-a-time one.
#include "listing/dos_text/scan/window_scan.hpp"

window_scan best_window_scan()
{
    return scan_windows_portable;
}

std::size_t runnable_window_scans(named_window_scan* into, std::size_t room)
{
    if (room == 0)
        return 0;
    into[0] = {"portable", scan_windows_portable};
    return 1;
}
