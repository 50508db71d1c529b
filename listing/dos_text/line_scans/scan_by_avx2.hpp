// Lines found in fixed blocks of 64 bytes: x86-64 with AVX2, which compares 32
// bytes at once. Each block is loaded once, at a place that waits on no line
// before it, and compared with LF, CR and backslash; its lines are handed out
// from the masks, the ones that hold no backslash or stray CR by a loop of a
// few instructions a line. Built with a target attribute, so that the
// program itself runs on any x86-64.
#pragma once

#include "listing/dos_text/line_scans/line_scan.hpp"

#include <immintrin.h>

#include <cstdint>

#define LSTPATHS_AVX2 __attribute__((target("avx2,bmi,bmi2")))

struct scan_by_avx2 {
    static constexpr const char* name = "avx2";

    // BMI1 and BMI2 come with every AVX2 processor; they are asked for all the
    // same.
    static bool runs()
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    }

    LSTPATHS_AVX2 static std::uint64_t equal_64(__m256i low, __m256i high, char byte)
    {
        const __m256i wanted = _mm256_set1_epi8(byte);
        const auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
        const auto high_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
        return low_bits | std::uint64_t{high_bits} << 32;
    }

    // Adds to `lfs` the bits of `marked` and the carry in, as one 64-bit sum
    // over the bits that are not LFs: a carry runs up from each marked byte
    // through the bytes after it and stops at the next LF, which it sets. So
    // the LFs of the sum are those that end a line holding a marked byte, and
    // the carry out tells that the line still under way holds one.
    LSTPATHS_AVX2 static std::uint64_t lfs_after_marks(std::uint64_t lfs, std::uint64_t marked, unsigned char& carry)
    {
        unsigned long long sum;
        carry = _addcarry_u64(carry, ~lfs, marked, &sum);
        return sum & lfs;
    }

    // How the lines handed out together end: with LF alone, all with CR LF,
    // or either, as cr_lfs tells line by line. Listings are written one way
    // or the other throughout, so the loop is made for each.
    enum class line_ends { lf, cr_lf, either };

    // Where the text of the line that ends at the block's byte `lf` ends.
    template <line_ends ENDS>
    LSTPATHS_AVX2 __attribute__((always_inline)) static const char* text_end(const char* block, unsigned lf,
                                                                           std::uint64_t cr_lfs)
    {
        return ENDS == line_ends::lf      ? block + lf
               : ENDS == line_ends::cr_lf ? block + lf - 1
                                          : block + lf - ((cr_lfs >> lf) & 1);
    }

    // Hands out the lines that end at the LFs of `lfs`, which hold no odd
    // byte: where the next line starts, or null when on_line stops them.
    // While the handler has room for them, they go to take_plain_line.
    template <line_ends ENDS, typename On_line>
    LSTPATHS_AVX2 __attribute__((always_inline)) static const char* hand_out_plain_ending(
        const char* block, std::uint64_t lfs, std::uint64_t cr_lfs, const char* line, On_line& on_line)
    {
        if (lfs != 0 && on_line.room_for_plain_lines(64)) {
            for (;;) {
                const std::uint64_t rest = _blsr_u64(lfs);
                const auto lf = static_cast<unsigned>(_tzcnt_u64(lfs));
                lfs = rest;
                const std::string_view text(line, static_cast<std::size_t>(text_end<ENDS>(block, lf, cr_lfs) - line));
                if (__builtin_expect(!on_line.take_plain_line(text, ENDS == line_ends::cr_lf), 0)) {
                    if (!on_line(scanned_line{text, false}))
                        return nullptr;
                    line = block + lf + 1;
                    break;
                }
                line = block + lf + 1;
                if (lfs == 0)
                    break;
            }
        }
        while (lfs != 0) {
            const auto lf = static_cast<unsigned>(_tzcnt_u64(lfs));
            lfs = _blsr_u64(lfs);
            const char* const end = text_end<ENDS>(block, lf, cr_lfs);
            if (!on_line(scanned_line{std::string_view(line, static_cast<std::size_t>(end - line)), false}))
                return nullptr;
            line = block + lf + 1;
        }
        return line;
    }

    template <typename On_line>
    LSTPATHS_AVX2 __attribute__((always_inline)) static const char* hand_out_plain(const char* block,
                                                                                 std::uint64_t lfs,
                                                                                 std::uint64_t cr_lfs,
                                                                                 const char* line, On_line& on_line)
    {
        if ((lfs & cr_lfs) == 0)
            return hand_out_plain_ending<line_ends::lf>(block, lfs, cr_lfs, line, on_line);
        if ((lfs & ~cr_lfs) == 0)
            return hand_out_plain_ending<line_ends::cr_lf>(block, lfs, cr_lfs, line, on_line);
        return hand_out_plain_ending<line_ends::either>(block, lfs, cr_lfs, line, on_line);
    }

    template <typename On_line>
    LSTPATHS_AVX2 static line_scan_stop scan(const char* from, const char* end, On_line& handler)
    {
        static_assert(TEXT_SLACK >= 64, "a block begun before the end stays in the zeros past it");
        On_line on_line = handler;
        const char* line = from;      // where the line under way starts
        std::uint64_t cr_before = 0;  // 1 when the byte before the block is a CR
        unsigned char odd_carry = 0, stray_carry = 0;
        line_scan_stop stop{line_scan_stop::read_done, end};
        for (const char* block = from; block < end; block += 64) {
            const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
            const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
            const std::uint64_t lfs = equal_64(low, high, '\n'), crs = equal_64(low, high, '\r');
            const std::uint64_t after_crs = crs << 1 | cr_before;
            cr_before = crs >> 63;
            // A CR is stray unless an LF follows it: the byte after a stray
            // CR, in the same line, stands for it.
            const std::uint64_t stray_crs = after_crs & ~lfs;
            const std::uint64_t cr_lfs = after_crs & lfs;
            std::uint64_t odd_lfs = lfs_after_marks(lfs, stray_crs | equal_64(low, high, '\\'), odd_carry);
            const std::uint64_t stray_lfs = lfs_after_marks(lfs, stray_crs, stray_carry);
            std::uint64_t left = lfs;
            // The plain lines up to each odd one, then the odd one itself: a
            // directory line, or one the reader copies without its CRs.
            while (odd_lfs != 0) {
                const std::uint64_t odd = _blsi_u64(odd_lfs);
                odd_lfs ^= odd;
                line = hand_out_plain(block, left & (odd - 1), cr_lfs, line, on_line);
                if (line == nullptr) {
                    stop = {line_scan_stop::on_line_stopped, nullptr};
                    break;
                }
                if (odd & stray_lfs) {
                    stop = {line_scan_stop::stray_cr, line};
                    break;
                }
                left &= ~(odd | (odd - 1));
                const auto lf = static_cast<unsigned>(_tzcnt_u64(odd));
                const char* const end = text_end<line_ends::either>(block, lf, cr_lfs);
                if (!on_line(scanned_line{std::string_view(line, static_cast<std::size_t>(end - line)), true})) {
                    stop = {line_scan_stop::on_line_stopped, nullptr};
                    break;
                }
                line = block + lf + 1;
            }
            if (stop.why != line_scan_stop::read_done)
                break;
            line = hand_out_plain(block, left, cr_lfs, line, on_line);
            if (line == nullptr) {
                stop = {line_scan_stop::on_line_stopped, nullptr};
                break;
            }
        }
        if (stop.why == line_scan_stop::read_done)
            stop.at = line < end ? line : end;
        handler = on_line;
        return stop;
    }
};
