// Targets with no scan of their own: the byte-at-a-time one.
#include "listing/dos_text/scan/window_scan.hpp"

window_scan best_window_scan()
{
    return scan_windows_portable;
}
