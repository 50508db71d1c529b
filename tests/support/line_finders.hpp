// Every way of finding lines of this target's table that this processor
// runs, for the tests and benchmarks that run each of them.
#pragma once

#include "listing/dos_text/reader.hpp"

#include <vector>

inline std::vector<line_finder> runnable_line_finders()
{
    std::vector<line_finder> runnable;
    for (const line_finder& finder : line_finders())
        if (finder.runs())
            runnable.push_back(finder);
    return runnable;
}
