// Lines of DOS text out of a byte source, a read at a time.
//
// listing/dos_text/ holds the DOS text rules, written once: this reader, the
// writer, the line both deal in (line.hpp), line_buffer, and the byte_source
// and byte_sink they work over. How a read is cut into lines is in lines/,
// which only this reader includes; the writer includes nothing of it. Nothing
// here knows a file or a host.
#pragma once

#include "listing/dos_text/byte_stream.hpp"
#include "listing/dos_text/line.hpp"
#include "listing/dos_text/line_buffer.hpp"
#include "listing/dos_text/lines/for_each_line.hpp"
#include "listing/dos_text/lines/line_finder.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>

// DOS text as read: every CR byte is dropped, LF ends a line and a Ctrl-Z byte
// ends the text, so nothing after it is ever handed out.

// Bytes one read asks for on hosts with memory to spare.
constexpr std::size_t DOS_TEXT_READ_SIZE = std::size_t{1} << 18;

// The longest line taken whole: far past any real path, and small enough that
// a listing with no line end in sight (a device, a corrupt file) ends in a
// clean failure instead of exhausting memory.
constexpr std::size_t DOS_TEXT_LINE_LIMIT = std::size_t{1} << 24;

// A line of ordinary length: the listing format's lines are of at most 79
// characters. Room for one copied line of it is had when the reader opens,
// so that a listing of ordinary lines never runs out of memory once a file
// is touched.
constexpr std::size_t DOS_TEXT_ORDINARY_LINE = 80;

static_assert(DOS_TEXT_LINE_SLACK <= LINE_LOOK_AHEAD, "a line's slack lies in the read's zeros");

struct dos_text_reader {
    byte_source source;
    line_finder finder;
    std::size_t read_size = 0;   // bytes one read may fill
    std::size_t line_limit = 0;  // bytes a line may hold, CRs dropped
    line_buffer read;            // one read, then LINE_LOOK_AHEAD zeros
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

// The heap that a reader's buffers take at most, where each allocation costs
// `per_allocation` bytes beside its own.
std::size_t dos_text_reader_memory(std::size_t read_size, std::size_t line_limit, std::size_t per_allocation);

// Calls on_line(const dos_text_line&) for each line in order, until the text
// ends or on_line returns false, and returns on_line as it is then (its state
// is held by value, where the line loop keeps it in registers). A line's text
// stays valid only during its call, with DOS_TEXT_LINE_SLACK readable bytes
// from its start. A last line without an LF is handed out whole; a line cut
// short by a failure is not (reader.failed tells of it).
template <typename On_line>
On_line for_each_line(dos_text_reader& reader, On_line on_line)
{
    return for_each_line_found(reader, on_line);
}

// The steps the ways of lines/ take on a reader, out of line. Only values go
// in, so that the line's state stays in registers.
bool fill_dos_text(dos_text_reader& reader);  // the next read; false at the end
// Adds a part of the current line to copied_line, emptied first unless
// `continued`; false (and the reader failed) past the line limit or when
// memory runs out.
bool copy_line_part(dos_text_reader& reader, bool continued, const char* bytes, std::size_t length);

// The line held in copied_line; copy_line_part left its slack behind it. Its
// CRs are gone, so it is searched for a backslash once it is whole.
inline dos_text_line copied_line(const dos_text_reader& reader)
{
    const line_buffer& line = reader.copied_line;
    return {std::string_view(line.bytes, line.size), std::memchr(line.bytes, '\\', line.size) != nullptr};
}
