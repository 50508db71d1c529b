// Lines cut out of a read by its 64-byte window masks: where a processor
// builds and tests 64-bit masks cheaply (x86-64 with SSE2 or AVX2).
#pragma once

#include "listing/dos_text/reader.hpp"

#include <cstdint>

// What for_each_line knows of the current line besides where it starts, as
// the bits of the windows it has passed; reset to {} when a line has been
// handed out.
struct line_flags {
    bool copied;               // its start is in copied_line
    std::uint64_t stray_crs;   // a CR other than one right before an LF
    std::uint64_t backslashes;
};

// The position of the lowest set bit of a non-zero mask.
inline unsigned lowest_set_bit(std::uint64_t bits)
{
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctzll(bits));
#else
    unsigned position = 0;
    for (; (bits & 1) == 0; bits >>= 1)
        ++position;
    return position;
#endif
}

// Notes the bytes of a window that `span` marks, all of the current line.
inline void note_line_bytes(line_flags& flags, const text_window& window, std::uint64_t span)
{
    flags.stray_crs |= window.cr & span;
    flags.backslashes |= window.backslash & span;
}

// Walks the windows of one read from LF to LF.
struct window_cursor {
    const text_window* at;
    const text_window* end;
    std::size_t offset;           // of *at's first byte in the read
    std::uint64_t after_last_lf;  // the bits of *at past the last LF handed out
};

inline window_cursor walk_windows(const dos_text_reader& reader)
{
    const auto* first = reinterpret_cast<const text_window*>(reader.windows.bytes);
    const std::size_t count = (reader.end + WINDOW_BYTES - 1) / WINDOW_BYTES;
    return {first, first + count, 0, ~std::uint64_t{0}};
}

// Moves the cursor past the next LF of the read, noting the bytes on the way;
// stores the LF's offset in the read. False when the read holds no more LF.
inline bool next_lf(window_cursor& cursor, line_flags& flags, std::size_t& lf_at)
{
    constexpr std::uint64_t ALL = ~std::uint64_t{0};
    for (; cursor.at != cursor.end; ++cursor.at, cursor.offset += WINDOW_BYTES, cursor.after_last_lf = ALL) {
        const text_window& window = *cursor.at;
        const std::uint64_t lfs = window.lf & cursor.after_last_lf;
        if (lfs == 0) {
            note_line_bytes(flags, window, cursor.after_last_lf);
            continue;
        }
        const unsigned bit = lowest_set_bit(lfs);
        note_line_bytes(flags, window, cursor.after_last_lf & ((std::uint64_t{1} << bit) - 1));
        cursor.after_last_lf = (ALL << bit) << 1;
        lf_at = cursor.offset + bit;
        return true;
    }
    return false;
}

// for_each_line where a read is indexed into window masks: the read in one
// step, then cut into lines, a few bit operations a line however short it
// is; a line is copied only when it spans reads or holds a stray CR. Inline,
// so that on_line and this state stay in registers.
template <typename On_line>
void for_each_line_by_windows(dos_text_reader& reader, On_line&& on_line)
{
    line_flags flags{};
    while (fill_dos_text(reader)) {
        const char* const bytes = reader.read.bytes;
        window_cursor cursor = walk_windows(reader);
        std::size_t start = 0;  // of the current line, or of its part in this read
        for (std::size_t lf_at; next_lf(cursor, flags, lf_at); start = lf_at + 1) {
            dos_text_line line;
            const bool has_backslash = flags.backslashes != 0;
            if (flags.copied || flags.stray_crs != 0) {
                if (!copy_line_part(reader, flags.copied, bytes + start, lf_at - start))
                    return;
                line = copied_line(reader, has_backslash);
            } else {
                // Most lines need no copy: at most the CR of their CR LF goes.
                const std::size_t length = lf_at - start;
                line = {std::string_view(bytes + start, length - (length > 0 && bytes[lf_at - 1] == '\r')),
                        has_backslash};
            }
            flags = {};
            if (!on_line(line))
                return;
        }
        // The line goes on past this read.
        if (start < reader.end) {
            if (!copy_line_part(reader, flags.copied, bytes + start, reader.end - start))
                return;
            flags.copied = true;
        }
    }
    if (flags.copied && !reader.failed)
        on_line(copied_line(reader, flags.backslashes != 0));
}
