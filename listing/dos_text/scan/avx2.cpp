// AVX2, where the processor has it: two 32-byte compares a window. Built with
// the target attribute rather than a compiler flag, so the rest of the program
// runs on any x86-64 and this code only where the check at start allows.
#include "listing/dos_text/scan/x86.hpp"

#include <immintrin.h>

namespace {

__attribute__((target("avx2"))) inline std::uint64_t matches(__m256i low, __m256i high, char byte)
{
    const __m256i wanted = _mm256_set1_epi8(byte);
    const auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
    const auto high_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
    return low_bits | (static_cast<std::uint64_t>(high_bits) << 32);
}

} // namespace

__attribute__((target("avx2"))) void scan_windows_avx2(const char* bytes, std::size_t count,
                                                       text_window* windows)
{
    for (std::size_t w = 0; w < count; ++w, bytes += WINDOW_BYTES) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        windows[w] = {matches(low, high, '\n'), matches(low, high, '\r'), matches(low, high, '\\')};
    }
}
