// Lines found by one 32-byte load at each line's start: where a processor
// compares 32 bytes at once (x86-64 with AVX2). Most lines of a listing are
// shorter than the load, so one load finds the line's end and tells whether
// it holds a backslash or a stray CR, and the writer moves the line from the
// same 32 bytes.
#pragma once

#include "listing/dos_text/lines_by_search.hpp"
#include "listing/dos_text/reader.hpp"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#define LSTPATHS_AVX2 __attribute__((target("avx2,bmi,bmi2")))

// The bytes of a 32-byte load that the line starting there holds, as bits.
struct line_at_load {
    unsigned lf;                // where its LF is; 32 when none is in the load
    unsigned text_end;          // where its text ends: the LF, or the CR of a CR LF
    std::uint32_t crs;          // CRs before text_end: stray, so the line is copied
    std::uint32_t backslashes;  // before text_end
};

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

LSTPATHS_AVX2 inline __m256i line_byte(std::size_t which)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(LINE_BYTES.rows[which]));
}

LSTPATHS_AVX2 inline std::uint32_t bytes_equal(__m256i load, std::size_t which)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(load, line_byte(which))));
}

LSTPATHS_AVX2 inline line_at_load look_at_line(const char* at)
{
    const __m256i load = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const std::uint32_t crs = bytes_equal(load, 1);
    const unsigned lf = _tzcnt_u32(bytes_equal(load, 0));
    // The CRs before the LF, shifted so that only the one right before it is
    // left: 1 for a CR LF. (An empty line, lf 0, has none to shift.)
    const unsigned text_end = lf - (_bzhi_u32(crs, lf) >> ((lf - 1) & 31));
    return {lf, text_end, _bzhi_u32(crs, text_end), _bzhi_u32(bytes_equal(load, 2), text_end)};
}

// Whether a copied line holds a backslash: its CRs are gone, so its text is
// searched once it is whole.
inline bool copied_has_backslash(const dos_text_reader& reader)
{
    return std::memchr(reader.copied_line.bytes, '\\', reader.copied_line.size) != nullptr;
}

// The line loop of for_each_line_by_vectors. A line that the load does not
// settle (no LF in its 32 bytes, a stray CR, or begun in an earlier read) is
// searched for as the search path does; so is the line under way at a read's
// end. Each read is followed by DOS_TEXT_LINE_SLACK zeros (fill_dos_text), at
// least one load long, so a load at any line's start stays in the buffer and
// finds no LF past the text.
template <typename On_line>
LSTPATHS_AVX2 __attribute__((always_inline)) inline void hand_out_lines_by_vectors(dos_text_reader& reader,
                                                                                  On_line& on_line)
{
    static_assert(DOS_TEXT_LINE_SLACK >= 32, "a load at a line's start stays in the read's slack");
    bool copied = false;  // the line under way's start is in copied_line
    while (fill_dos_text(reader)) {
        const char* at = reader.read.bytes;
        const char* const end = at + reader.end;
        while (at < end) {
            if (!copied) {
                const line_at_load look = look_at_line(at);
                // An LF in the load (lf is 32 without one) and no stray CR;
                // most lines have no backslash either.
                if (((look.lf & 32) | look.crs) == 0) {
                    // Tells the writer, once this is inlined, that the line
                    // fits in one fixed-size move.
                    if (look.text_end >= 32)
                        __builtin_unreachable();
                    const std::string_view text(at, look.text_end);
                    if (!(look.backslashes == 0 ? on_line(dos_text_line{text, false})
                                                : on_line(dos_text_line{text, true})))
                        return;
                    at += look.lf + 1;
                    continue;
                }
            }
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
