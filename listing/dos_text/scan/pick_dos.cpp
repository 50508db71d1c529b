// DOS, on a 16-bit processor: no window scan; lines are searched for one by
// one with the string instructions, which cost a fraction of building 64-bit
// masks a byte at a time.
#include "listing/dos_text/scan/window_scan.hpp"

window_scan best_window_scan()
{
    return nullptr;
}

std::size_t runnable_window_scans(named_window_scan* into, std::size_t room)
{
    const named_window_scan all[] = {{"portable", scan_windows_portable}, {"search", nullptr}};
    std::size_t n = 0;
    for (; n < 2 && n < room; ++n)
        into[n] = all[n];
    return n;
}
