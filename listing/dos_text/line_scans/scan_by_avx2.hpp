// The block algorithm (scan_by_blocks.hpp) on x86-64 with AVX2, which
// compares 32 bytes at once: a block's masks in two loads and three
// compares of each half, and the carry of the masks' sums in one adc. Built with a target attribute, so that the program
// itself runs on any x86-64.
#pragma once

#include "listing/dos_text/line_scans/scan_by_blocks.hpp"

#include <immintrin.h>

#include <cstdint>

// BMI1 and BMI2, which come with every AVX2 processor, for the masks' bit
// steps (the lowest set bit found and cleared in one instruction each).
#define LSTPATHS_AVX2 __attribute__((target("avx2,bmi,bmi2")))

struct avx2_compares {
    LSTPATHS_AVX2 static std::uint64_t equal_64(__m256i low, __m256i high, char byte)
    {
        const __m256i wanted = _mm256_set1_epi8(byte);
        const auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
        const auto high_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
        return low_bits | std::uint64_t{high_bits} << 32;
    }

    LSTPATHS_AVX2 static block_masks compare(const char* block, char marked)
    {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        return {equal_64(low, high, '\n'), equal_64(low, high, '\r'), equal_64(low, high, marked)};
    }

    static std::uint64_t add_with_carry(std::uint64_t a, std::uint64_t b, unsigned char& carry)
    {
        unsigned long long sum;
        carry = _addcarry_u64(carry, a, b, &sum);
        return sum;
    }
};

struct scan_by_avx2 {
    static constexpr const char* name = "avx2";

    // BMI1 and BMI2 are asked for all the same.
    static bool runs()
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    }

    template <typename On_line>
    LSTPATHS_AVX2 __attribute__((flatten)) static line_scan_stop scan(const char* from, const char* end,
                                                                       On_line& on_line)
    {
        return block_scan<avx2_compares>::scan(from, end, on_line);
    }
};
