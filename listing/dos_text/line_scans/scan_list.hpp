// This target's line scans, fastest first: the first whose runs() is true is
// the one used. Every list has the search, which runs everywhere, and after
// it the byte blocks, which are never picked and are there for the tests.
// Adding a line scan is a header and a name in this list.
#pragma once

#include "listing/dos_text/line_scans/scan_by_byte_blocks.hpp"
#include "listing/dos_text/line_scans/scan_by_search.hpp"
#if defined(__x86_64__)
#include "listing/dos_text/line_scans/scan_by_avx2.hpp"
#endif

#include <cstddef>

template <typename... Scans>
struct line_scan_list {
    static constexpr std::size_t count = sizeof...(Scans);
    static constexpr const char* names[] = {Scans::name...};

    static bool runs(std::size_t number)
    {
        bool runs_here = false;
        std::size_t at = 0;
        ((runs_here = runs_here || (at++ == number && Scans::runs())), ...);
        return runs_here;
    }

    // Calls call(Scan{}) with the line scan numbered `number` in the list.
    template <typename Call>
    static void with(std::size_t number, Call call)
    {
        std::size_t at = 0;
        (void)((at++ == number ? (call(Scans{}), true) : false) || ...);
    }
};

#if defined(__x86_64__)
using line_scans = line_scan_list<scan_by_avx2, scan_by_search, scan_by_byte_blocks>;
#else
using line_scans = line_scan_list<scan_by_search, scan_by_byte_blocks>;
#endif

// The number of the first line scan of the list that this processor runs.
inline std::size_t best_line_scan()
{
    std::size_t number = 0;
    while (number + 1 < line_scans::count && !line_scans::runs(number))
        ++number;
    return number;
}
