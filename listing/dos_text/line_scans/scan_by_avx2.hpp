// Lines found 64 bytes at a time from the start of a line: x86-64 with AVX2,
// which compares 32 bytes at once. Most lines of a listing are far shorter,
// so two loads find the ends of several lines and tell which hold a backslash
// or a stray CR. Built with a target attribute, so that the program itself
// runs on any x86-64.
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

    // Where the LF, CR and backslash bytes of 64 bytes (two loads) stand, as
    // bits.
    struct marks {
        std::uint64_t lfs;
        std::uint64_t cr_lfs;  // the LFs with a CR right before them
        std::uint64_t odd;     // backslashes and stray CRs (any other CR)
        std::uint64_t stray_crs;
    };

    LSTPATHS_AVX2 static std::uint64_t equal_64(__m256i low, __m256i high, char byte)
    {
        const __m256i wanted = _mm256_set1_epi8(byte);
        const auto low_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
        const auto high_bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
        return low_bits | std::uint64_t{high_bits} << 32;
    }

    LSTPATHS_AVX2 static marks mark(const char* at)
    {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const std::uint64_t lfs = equal_64(low, high, '\n'), crs = equal_64(low, high, '\r');
        const std::uint64_t stray_crs = crs & ~(lfs >> 1);
        return {lfs, lfs & (crs << 1), stray_crs | equal_64(low, high, '\\'), stray_crs};
    }

    // The 64 bytes from a line's start serve every line whose LF they hold, so
    // the next loads wait only for the last of them: no line waits for the
    // loads of the one before it, and a load's lines without odd bytes are
    // handed out with no look of their own. A line longer than the loads is
    // searched for.
    template <typename On_line>
    LSTPATHS_AVX2 static line_scan_stop scan(const char* at, const char* end, On_line& handler)
    {
        static_assert(TEXT_SLACK >= 64, "two loads from a line's start stay in the zeros past the end");
        On_line on_line = handler;
        line_scan_stop stop{line_scan_stop::read_done, end};
        while (at < end) {
            const marks found = mark(at);
            std::uint64_t lfs = found.lfs;
            if (lfs == 0) {
                const char* const lf = find_byte(at, end, '\n');
                const char* const cr = find_byte(at, lf, '\r');
                if (lf == end || cr + 1 < lf) {
                    stop = {lf == end ? line_scan_stop::read_done : line_scan_stop::stray_cr, at};
                    break;
                }
                if (!on_line(scanned_line{std::string_view(at, static_cast<std::size_t>(cr - at)),
                                          find_byte(at, cr, '\\') != cr})) {
                    stop = {line_scan_stop::on_line_stopped, at};
                    break;
                }
                at = lf + 1;
                continue;
            }
            // Most loads hold no odd byte before their last LF: their lines
            // need no look of their own.
            const bool plain = _bzhi_u64(found.odd, 64 - __builtin_clzll(lfs)) == 0;
            unsigned start = 0;  // of the line in the load
            do {
                const auto lf = static_cast<unsigned>(_tzcnt_u64(lfs));
                lfs = _blsr_u64(lfs);
                const unsigned text_end = lf - static_cast<unsigned>((found.cr_lfs >> lf) & 1);
                const std::string_view text(at + start, text_end - start);
                bool going_on;
                if (plain || (_bzhi_u64(found.odd, lf) >> start) == 0) {
                    going_on = on_line(scanned_line{text, false});
                } else if ((_bzhi_u64(found.stray_crs, lf) >> start) == 0) {
                    going_on = on_line(scanned_line{text, true});
                } else {
                    stop = {line_scan_stop::stray_cr, at + start};
                    break;
                }
                if (!going_on) {
                    stop = {line_scan_stop::on_line_stopped, at + start};
                    break;
                }
                start = lf + 1;
            } while (lfs != 0);
            if (stop.why != line_scan_stop::read_done)
                break;
            at += start;
        }
        handler = on_line;
        return stop;
    }
};
