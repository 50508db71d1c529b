// Targets with no scan of their own: the byte-at-a-time one.
#include "listing/dos_text/scan/window_scan.hpp"

line_finder best_line_finder()
{
    return PORTABLE_WINDOWS;
}
