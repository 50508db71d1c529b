// DOS, on a 16-bit processor: no window scan; lines are searched for one by
// one with the string instructions, which cost a fraction of building 64-bit
// masks a byte at a time.
#include "listing/dos_text/scan/window_scan.hpp"

line_finder best_line_finder()
{
    return BYTE_SEARCH;
}
