// Lines of DOS text out of a byte source, a read at a time.
//
// listing/dos_text/ holds the DOS text rules, written once: this reader,
// the writer, line_buffer and the byte_source and byte_sink they work over.
// How a read is cut into lines is in scan/. Nothing here knows a file or a
// host; it includes only itself and scan/.
#pragma once

#include "listing/dos_text/byte_stream.hpp"
#include "listing/dos_text/line_buffer.hpp"
#include "listing/dos_text/scan/window_scan.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// DOS text as read: every CR byte is dropped, LF ends a line and a Ctrl-Z byte
// ends the text, so nothing after it is ever handed out.

// Bytes one read asks for on hosts with memory to spare.
constexpr std::size_t DOS_TEXT_READ_SIZE = std::size_t{1} << 18;

// The longest line taken whole: far past any real path, and small enough that
// a listing with no line end in sight (a device, a corrupt file) ends in a
// clean failure instead of exhausting memory.
constexpr std::size_t DOS_TEXT_LINE_LIMIT = std::size_t{1} << 24;

// Readable bytes, not part of the line, that follow the text of every line
// handed out, so a short line can be moved in one fixed-size copy.
constexpr std::size_t DOS_TEXT_LINE_SLACK = 16;

// One line without its line end and its CR bytes. The scan that finds the line
// end looks at every byte anyway, so it also tells whether the line holds a
// backslash, the DOS path separator.
struct dos_text_line {
    std::string_view text;
    bool has_backslash;
};

struct dos_text_reader {
    byte_source source;
    window_scan scan;
    std::size_t read_size = 0;   // bytes one read may fill
    std::size_t line_limit = 0;  // bytes a line may hold, CRs dropped
    line_buffer read;            // one read, then zeros to the end of its last window
    line_buffer windows;         // the read's text_window masks, CRs before an LF left out
    std::size_t end = 0;         // of the bytes of this read that belong to the text
    bool at_end = false;         // the end of the text is reached: no more reads
    // Reading failed before the end, a line passed line_limit, or memory ran
    // out: the text was not handed out to its end.
    bool failed = false;
    // The current line as far as it is known, CRs dropped, when it spans
    // reads or holds a CR other than the one before its LF.
    line_buffer copied_line;
};

// A reader with buffers for reads of `read_size` bytes and lines up to
// `line_limit`. When they cannot be had, the reader starts out failed.
dos_text_reader open_dos_text_reader(byte_source source, std::size_t read_size = DOS_TEXT_READ_SIZE,
                                     std::size_t line_limit = DOS_TEXT_LINE_LIMIT,
                                     window_scan scan = best_window_scan());

// What for_each_line knows of the current line besides where it starts, as
// the bits of the windows it has passed; reset to {} when a line has been
// handed out.
struct line_flags {
    bool copied;               // its start is in copied_line
    std::uint64_t stray_crs;   // a CR other than one right before an LF
    std::uint64_t backslashes;
};

// The out-of-line steps of for_each_line. Only values go in, so that the line
// flags stay in registers.
bool fill_dos_text(dos_text_reader& reader);  // the next read, indexed; false at the end
// Adds a part of the current line to copied_line, emptied first unless
// `continued`; false (and the reader failed) past the line limit or when
// memory runs out.
bool copy_line_part(dos_text_reader& reader, bool continued, const char* bytes, std::size_t length);

// The line held in copied_line; copy_line_part left its slack behind it.
inline dos_text_line copied_line(const dos_text_reader& reader, bool has_backslash)
{
    return {std::string_view(reader.copied_line.bytes, reader.copied_line.size), has_backslash};
}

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

// Calls on_line(const dos_text_line&) for each line in order, until the text
// ends or on_line returns false. A line's text stays valid only during its
// call. A last line without an LF is handed out whole; a line cut short by a
// failure is not (reader.failed tells of it).
//
// Each read is indexed into bit masks in one step and cut into lines in the
// next: a line costs a few bit operations however short it is, and it is
// copied only when it spans reads or holds a stray CR. Inline, so that on_line
// and this state stay in registers.
template <typename On_line>
void for_each_line(dos_text_reader& reader, On_line&& on_line)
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
