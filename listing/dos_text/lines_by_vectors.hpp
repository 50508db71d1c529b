// Lines found 64 bytes at a time from the start of a line: where a processor
// compares 32 bytes at once (x86-64 with AVX2). Most lines of a listing are
// far shorter, so the two loads find the ends of several lines and tell
// which hold a backslash or a stray CR; the writer then moves each line of up
// to 32 bytes in one 32-byte move from its start.
#pragma once

#include "listing/dos_text/lines_by_search.hpp"
#include "listing/dos_text/reader.hpp"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#define LSTPATHS_AVX2 __attribute__((target("avx2,bmi,bmi2")))

// The bytes a load is compared with, each 32 times: LF, CR and backslash
// (reader.cpp). Defined out of line, so that the loop compares with them where
// they are in memory: as constants the optimizer would rebuild each of them
// for every line, since the loop's calls end the life of every vector register.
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

// Whether a copied line holds a backslash: its CRs are gone, so its text is
// searched once it is whole.
inline bool copied_has_backslash(const dos_text_reader& reader)
{
    return std::memchr(reader.copied_line.bytes, '\\', reader.copied_line.size) != nullptr;
}

// The line loop of for_each_line_by_vectors. The 64 bytes from a line's
// start serve every line whose LF they hold, so the next loads wait only for
// the last of them: no line waits for the loads of the one before it, and a
// load's lines without odd bytes are handed out with no look of their own.
// A line that the loads do not settle (no LF in the 64 bytes from its start,
// or begun in an earlier read) is searched for as the search path does; so
// is the line under way at a read's end. Each read is followed by at least
// WINDOW_BYTES zeros (fill_dos_text), so the loads stay in the buffer and
// find no LF past the text.
template <typename On_line>
LSTPATHS_AVX2 __attribute__((always_inline)) inline void hand_out_lines_by_vectors(dos_text_reader& reader,
                                                                                  On_line& on_line)
{
    static_assert(WINDOW_BYTES == 64, "two loads at a line's start stay in the read's window of zeros");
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
                        going_on = on_line(copied_line(reader, copied_has_backslash(reader)));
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
            // No LF in the load, or the line was begun in an earlier read.
            const char* const lf = find_byte(at, end, '\n');
            if (lf == end) {
                // The line goes on past this read.
                if (!copy_line_part(reader, copied, at, static_cast<std::size_t>(end - at)))
                    return;
                copied = true;
                break;
            }
            // A CR right before the LF goes without a copy; any other is
            // stray, and the line is copied without its CRs.
            const char* const cr = find_byte(at, lf, '\r');
            dos_text_line line;
            if (copied || cr + 1 < lf) {
                if (!copy_line_part(reader, copied, at, static_cast<std::size_t>(lf - at)))
                    return;
                line = copied_line(reader, copied_has_backslash(reader));
            } else {
                line = {std::string_view(at, static_cast<std::size_t>(cr - at)), find_byte(at, cr, '\\') != cr};
            }
            copied = false;
            if (!on_line(line))
                return;
            at = lf + 1;
        }
    }
    if (copied && !reader.failed)
        on_line(copied_line(reader, copied_has_backslash(reader)));
}

// for_each_line by vectors. on_line's state is copied into a local of this
// function, which it can keep in registers, unlike a parameter or the
// returned object (both in the caller's memory): so the returned object is a
// copy, not the local itself.
template <typename On_line>
LSTPATHS_AVX2 On_line for_each_line_by_vectors(dos_text_reader& reader, const On_line& on_line)
{
    On_line lines = on_line;
    hand_out_lines_by_vectors(reader, lines);
    return On_line(lines);
}
