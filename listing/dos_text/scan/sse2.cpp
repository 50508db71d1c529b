// SSE2, which every x86-64 processor has.
#include "listing/dos_text/scan/x86.hpp"

#include <emmintrin.h>

namespace {

// The compare turns equal bytes into 0xFF, and movemask gathers the top bit of each into 16 bits
// per chunk.
std::uint64_t matches(const __m128i (&chunks)[4], char byte)
{
    const __m128i wanted = _mm_set1_epi8(byte);
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunks[i], wanted)));
        // An LF at byte 35 is bit 3 of chunk 2, moved up by 32 to bit 35.
        bits |= static_cast<std::uint64_t>(mask) << (16 * i);
    }
    return bits;
}

} // namespace

void scan_windows_sse2(const char* bytes, std::size_t count, text_window* windows)
{
    for (std::size_t w = 0; w < count; ++w, bytes += WINDOW_BYTES) {
        // Unaligned loads, so bytes may start anywhere; one set of loads serves all three
        // searches.
        const __m128i chunks[4] = {
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 32)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 48)),
        };
        windows[w] = {matches(chunks, '\n'), matches(chunks, '\r'), matches(chunks, '\\')};
    }
}
