// x86-64: SSE2 is always there; AVX2 where the processor says so.
#include "listing/dos_text/scan/x86.hpp"

namespace {

bool has_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

} // namespace

window_scan best_window_scan()
{
    static const window_scan best = has_avx2() ? scan_windows_avx2 : scan_windows_sse2;
    return best;
}

std::size_t runnable_window_scans(named_window_scan* into, std::size_t room)
{
    const named_window_scan all[] = {
        {"portable", scan_windows_portable},
        {"sse2", scan_windows_sse2},
        {"avx2", scan_windows_avx2},
        {"search", nullptr},
    };
    const std::size_t runnable = 4;
    std::size_t n = 0;
    for (std::size_t i = 0; i < runnable && n < room; ++i)
        if (all[i].scan != scan_windows_avx2 || has_avx2())
            into[n++] = all[i];
    return n;
}
