// x86-64: SSE2 is always there; AVX2 (with BMI1 and BMI2, which every AVX2
// processor has) where the processor says so.
#include "listing/dos_text/scan/x86.hpp"

namespace {

bool has_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

constexpr line_finder SSE2_WINDOWS{"sse2", line_search::windows, scan_windows_sse2};
constexpr line_finder AVX2_VECTORS{"avx2", line_search::vectors, nullptr};

} // namespace

line_finder best_line_finder()
{
    static const line_finder best = has_avx2() ? AVX2_VECTORS : SSE2_WINDOWS;
    return best;
}

std::size_t runnable_line_finders(line_finder* into, std::size_t room)
{
    const line_finder all[] = {PORTABLE_WINDOWS, SSE2_WINDOWS, AVX2_VECTORS, BYTE_SEARCH};
    std::size_t n = 0;
    for (const line_finder& finder : all)
        if (n < room && (finder.search != line_search::vectors || has_avx2()))
            into[n++] = finder;
    return n;
}
