// Lines cut out of a read by its 64-byte window masks: where a processor
// builds and tests 64-bit masks cheaply (x86-64 with SSE2 or AVX2).
#pragma once

#include "listing/dos_text/reader.hpp"

#include <cstdint>

// A stretch of a read, MARK_WINDOWS windows at a time, as lists of offsets in
// the read: for each LF, where it stands and where its line's text ends (the
// LF, or the CR of its CR LF); and the odd bytes (backslashes, and CRs other
// than one right before an LF), ended by NO_MARK. Lists rather than masks,
// so that a line costs two loads and one compare with the next odd byte,
// however long it is.
struct line_end {
    std::uint32_t lf, text_end;
};

struct line_marks {
    const line_end* ends;
    const line_end* ends_stop;
    const std::uint32_t* odd;
};

constexpr std::uint32_t NO_MARK = 0xFFFFFFFF;

// Lists the marks of windows [first, last) of the read (at most MARK_WINDOWS).
line_marks mark_lines(dos_text_reader& reader, std::size_t first, std::size_t last);

// Why the line under way is odd, as bits: none for most lines.
constexpr unsigned ODD_COPIED = 1;     // its start is in copied_line
constexpr unsigned ODD_BACKSLASH = 2;  // a backslash in a stretch or read already passed
constexpr unsigned ODD_STRAY_CR = 4;   // a CR other than one right before its LF

// Adds the odd bytes of the line under way before `limit` to `odd`.
inline const std::uint32_t* note_odd_bytes(const char* bytes, const std::uint32_t* next, std::uint32_t limit,
                                           unsigned& odd)
{
    for (; *next < limit; ++next)
        odd |= bytes[*next] == '\\' ? ODD_BACKSLASH : ODD_STRAY_CR;
    return next;
}

// for_each_line where a read is indexed into window masks in one step, a
// stretch of them listed as marks in the next, and the lines cut out of the
// lists: most lines are neither copied nor looked at again. Inline, so that
// on_line and this state stay in registers.
template <typename On_line>
On_line for_each_line_by_windows(dos_text_reader& reader, On_line on_line)
{
    unsigned odd = 0;  // of the line under way
    while (fill_dos_text(reader)) {
        const char* const bytes = reader.read.bytes;
        const std::size_t count = (reader.end + WINDOW_BYTES - 1) / WINDOW_BYTES;
        std::uint32_t start = 0;  // of the current line, or of its part in this read
        for (std::size_t first = 0; first < count; first += MARK_WINDOWS) {
            const line_marks marks =
                mark_lines(reader, first, first + MARK_WINDOWS < count ? first + MARK_WINDOWS : count);
            const std::uint32_t* next_odd = marks.odd;
            for (const line_end* end = marks.ends; end != marks.ends_stop; ++end) {
                const std::uint32_t at = end->lf;
                dos_text_line line;
                if (odd == 0 && *next_odd > at) {
                    line = {std::string_view(bytes + start, end->text_end - start), false};
                } else {
                    next_odd = note_odd_bytes(bytes, next_odd, at, odd);
                    const bool backslash = (odd & ODD_BACKSLASH) != 0;
                    if ((odd & (ODD_COPIED | ODD_STRAY_CR)) != 0) {
                        if (!copy_line_part(reader, (odd & ODD_COPIED) != 0, bytes + start, at - start))
                            return on_line;
                        line = copied_line(reader, backslash);
                    } else {
                        line = {std::string_view(bytes + start, end->text_end - start), backslash};
                    }
                    odd = 0;
                }
                if (!on_line(line))
                    return on_line;
                start = at + 1;
            }
            // What is left of the list belongs to the line under way.
            note_odd_bytes(bytes, next_odd, NO_MARK, odd);
        }
        // The line goes on past this read.
        if (start < reader.end) {
            if (!copy_line_part(reader, (odd & ODD_COPIED) != 0, bytes + start, reader.end - start))
                return on_line;
            odd |= ODD_COPIED;
        }
    }
    if ((odd & ODD_COPIED) != 0 && !reader.failed)
        on_line(copied_line(reader, (odd & ODD_BACKSLASH) != 0));
    return on_line;
}
