// This target's ways of cutting reads into lines, fastest first: the first
// whose runs() is true is the one used. Every list ends with the search,
// which runs everywhere. Adding a way is a header and a name in this list.
#pragma once

#include "listing/dos_text/line_scans/scan_by_search.hpp"
#if defined(__x86_64__)
#include "listing/dos_text/line_scans/scan_by_avx2.hpp"
#endif

#include <cstddef>

template <typename... Ways>
struct line_scan_list {
    static constexpr std::size_t count = sizeof...(Ways);
    static constexpr const char* names[] = {Ways::name...};

    static bool runs(std::size_t way)
    {
        bool runs_here = false;
        std::size_t at = 0;
        ((runs_here = runs_here || (at++ == way && Ways::runs())), ...);
        return runs_here;
    }

    // Calls call(Way{}) with the way numbered `way` in the list.
    template <typename Call>
    static void with(std::size_t way, Call call)
    {
        std::size_t at = 0;
        (void)((at++ == way ? (call(Ways{}), true) : false) || ...);
    }
};

#if defined(__x86_64__)
using line_scans = line_scan_list<scan_by_avx2, scan_by_search>;
#else
using line_scans = line_scan_list<scan_by_search>;
#endif

// The first way of the list that this processor runs.
inline std::size_t best_line_scan()
{
    std::size_t way = 0;
    while (way + 1 < line_scans::count && !line_scans::runs(way))
        ++way;
    return way;
}
