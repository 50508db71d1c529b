// Every line scan of this target's list that this processor runs, for the
// tests, the fuzz target and the benchmark that run each of them.
#pragma once

#include "listing/dos_text/line_scans/scan_list.hpp"

#include <cstddef>
#include <vector>

struct runnable_line_scan {
    const char* name;
    std::size_t number;  // in line_scans
};

inline std::vector<runnable_line_scan> runnable_line_scans()
{
    std::vector<runnable_line_scan> runnable;
    for (std::size_t number = 0; number < line_scans::count; ++number)
        if (line_scans::runs(number))
            runnable.push_back({line_scans::names[number], number});
    return runnable;
}
