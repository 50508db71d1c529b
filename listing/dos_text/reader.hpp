// Lines of DOS text out of a byte source, a read at a time.
//
// listing/dos_text/ holds the DOS text rules, written once: this reader,
// the writer, line_buffer and the byte_source and byte_sink they work over.
// How a read is cut into lines is in scan/ and the lines_by_* headers.
// Nothing here knows a file or a host; it includes only itself and scan/.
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

// Readable bytes, not part of the line, that follow the start of every line
// handed out, so a short line can be moved in one fixed-size move: 32 where
// registers are 64 bits wide, 16 on narrower processors such as DOS's, where
// each byte more of a fixed-size move costs instructions of its own. (A read
// is followed by more: a window of zeros, for the scans.)
constexpr std::size_t DOS_TEXT_LINE_SLACK = sizeof(void*) >= 8 ? 32 : 16;

// Windows listed as marks at a time by the window path (lines_by_windows.hpp).
constexpr std::size_t MARK_WINDOWS = 16;

// One line without its line end and its CR bytes. The scan that finds the line
// end looks at every byte anyway, so it also tells whether the line holds a
// backslash, the DOS path separator.
struct dos_text_line {
    std::string_view text;
    bool has_backslash;
};

struct dos_text_reader {
    byte_source source;
    line_finder finder;
    std::size_t read_size = 0;   // bytes one read may fill
    std::size_t line_limit = 0;  // bytes a line may hold, CRs dropped
    line_buffer read;            // one read, then zeros to the end of its last window
    line_buffer windows;         // the read's text_window masks
    line_buffer marks;           // the line_marks lists of MARK_WINDOWS windows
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
                                     line_finder finder = best_line_finder());

// The out-of-line steps of for_each_line. Only values go in, so that the
// line's state stays in registers.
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
