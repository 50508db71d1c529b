// Lines found 64 bytes at a time from the start of a line: x86-64 with AVX2,
// which compares 32 bytes at once. Most lines of a listing are far shorter,
// so two loads find the ends of several lines and tell which hold a backslash
// or a stray CR.
#pragma once

#include "listing/dos_text/lines/line_finder.hpp"
#include "listing/dos_text/lines/shared_steps.hpp"

#include <immintrin.h>

#include <cstdint>

#define LSTPATHS_AVX2 __attribute__((target("avx2,bmi,bmi2")))

// The bytes a load is compared with, each 32 times: LF, CR and backslash
// (table_x86_64.cpp). Defined out of line, so that the loop compares with them
// where they are in memory: as constants the optimizer would rebuild each of
// them for every line, since the loop's calls end the life of every vector
// register.
struct line_byte_rows {
    alignas(32) char rows[3][32];
};

constexpr line_byte_rows rows_of_line_bytes(const char (&bytes)[4])
{
    line_byte_rows made{};
    for (std::size_t row = 0; row < 3; ++row)
        for (char& byte : made.rows[row])
            byte = bytes[row];
    return made;
}

extern const line_byte_rows LINE_BYTES;

LSTPATHS_AVX2 inline std::uint32_t bytes_equal(__m256i load, std::size_t row)
{
    const __m256i wanted = _mm256_load_si256(reinterpret_cast<const __m256i*>(LINE_BYTES.rows[row]));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(load, wanted)));
}

// Where the LF, CR and backslash bytes of 64 bytes (two loads) stand, as bits.
struct load_marks {
    std::uint64_t lfs;
    std::uint64_t cr_lfs;     // the LFs with a CR right before them
    std::uint64_t odd;        // backslashes and stray CRs (any other CR)
    std::uint64_t stray_crs;
};

LSTPATHS_AVX2 inline std::uint64_t bytes_equal_64(__m256i low, __m256i high, std::size_t row)
{
    return bytes_equal(low, row) | std::uint64_t{bytes_equal(high, row)} << 32;
}

LSTPATHS_AVX2 inline load_marks mark_load(const char* at)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const std::uint64_t lfs = bytes_equal_64(low, high, 0), crs = bytes_equal_64(low, high, 1);
    const std::uint64_t stray_crs = crs & ~(lfs >> 1);
    return {lfs, lfs & (crs << 1), stray_crs | bytes_equal_64(low, high, 2), stray_crs};
}

// The line loop. The 64 bytes from a line's start serve every line whose LF
// they hold, so the next loads wait only for the last of them: no line waits
// for the loads of the one before it, and a load's lines without odd bytes
// are handed out with no look of their own. A line that the loads do not
// settle (no LF in the 64 bytes from its start, or begun in an earlier read)
// is searched for. The read's LINE_LOOK_AHEAD zeros keep the loads in the
// buffer and find no LF past the text.
template <typename Reader, typename On_line>
LSTPATHS_AVX2 __attribute__((always_inline)) inline void hand_out_lines_by_avx2(Reader& reader, On_line& on_line)
{
    static_assert(LINE_LOOK_AHEAD >= 64, "two loads from a line's start stay in the read's zeros");
    bool copied = false;  // the line under way's start is in copied_line
    while (fill_dos_text(reader)) {
        const char* at = reader.read.bytes;
        const char* const end = at + reader.end;
        while (at < end) {
            if (!copied) {
                const load_marks marks = mark_load(at);
                std::uint64_t lfs = marks.lfs;
                unsigned start = 0;  // of the line in the load
                // Most loads hold no odd byte before their last LF: their
                // lines need no look of their own.
                const bool plain = lfs != 0 && _bzhi_u64(marks.odd, 64 - __builtin_clzll(lfs)) == 0;
                while (lfs != 0) {
                    const auto lf = static_cast<unsigned>(_tzcnt_u64(lfs));
                    lfs = _blsr_u64(lfs);
                    const unsigned text_end = lf - static_cast<unsigned>((marks.cr_lfs >> lf) & 1);
                    const std::string_view text(at + start, text_end - start);
                    bool going_on;
                    if (plain || (_bzhi_u64(marks.odd, lf) >> start) == 0) {
                        going_on = on_line(dos_text_line{text, false});
                    } else if ((_bzhi_u64(marks.stray_crs, lf) >> start) == 0) {
                        going_on = on_line(dos_text_line{text, true});
                    } else {
                        // A stray CR: the line is copied without its CRs.
                        if (!copy_line_part(reader, false, at + start, lf - start))
                            return;
                        going_on = on_line(copied_line(reader));
                    }
                    if (!going_on)
                        return;
                    start = lf + 1;
                }
                if (start > 0) {
                    at += start;
                    continue;
                }
            }
            dos_text_line line;
            const searched found = search_line(reader, at, end, copied, line);
            if (found == searched::failed)
                return;
            if (found == searched::past_read)
                break;
            if (!on_line(line))
                return;
        }
    }
    hand_out_last_line(reader, copied, on_line);
}

// on_line's state is copied into a local of this function, which it can keep
// in registers, unlike a parameter or the returned object (both in the
// caller's memory): so the returned object is a copy, not the local itself.
template <typename Reader, typename On_line>
LSTPATHS_AVX2 On_line for_each_line_by_avx2(Reader& reader, const On_line& on_line)
{
    On_line lines = on_line;
    hand_out_lines_by_avx2(reader, lines);
    return On_line(lines);
}
