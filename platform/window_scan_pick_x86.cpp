// x86-64: SSE2 is always there.
#include "platform/window_scan_x86.hpp"

window_scan best_window_scan()
{
    return scan_windows_sse2;
}

std::size_t runnable_window_scans(named_window_scan* into, std::size_t room)
{
    const named_window_scan all[] = {
        {"portable", scan_windows_portable},
        {"sse2", scan_windows_sse2},
    };
    // Counts the entries stored, not those available: with room for 1, only "portable" is stored
    // and 1 is returned.
    std::size_t n = 0;
    for (const named_window_scan& scan : all)
        if (n < room)
            into[n++] = scan;
    return n;
}
