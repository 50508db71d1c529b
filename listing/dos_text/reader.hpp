// Lines of DOS text out of a byte source, a read at a time.
//
// listing/dos_text/ is DOS text alone, written once: this reader, the
// writer, byte_buffer, and the byte_source and byte_sink they work over; how
// a read is cut into lines is in line_scans/, which only this reader
// includes. Nothing here knows a file, a host or the listing's format.
#pragma once

#include "listing/dos_text/byte_buffer.hpp"
#include "listing/dos_text/byte_stream.hpp"
#include "listing/dos_text/line_scans/scan_list.hpp"

#include <cstddef>

// DOS text as read: every CR byte is dropped, LF ends a line and a Ctrl-Z byte
// ends the text, so nothing after it is ever handed out.

// Bytes one read asks for on hosts with memory to spare.
constexpr std::size_t DOS_TEXT_READ_SIZE = std::size_t{1} << 18;

// The longest line taken whole on such hosts: far past any real path, and
// small enough that a text with no line end in sight (a device, a corrupt
// file) ends in a clean failure instead of exhausting memory.
constexpr std::size_t DOS_TEXT_LINE_LIMIT = std::size_t{1} << 24;

struct dos_text_reader {
    byte_source source;
    std::size_t line_scan = 0;   // of line_scans, the one that cuts the reads
    std::size_t read_size = 0;   // bytes one read may fill
    std::size_t line_limit = 0;  // bytes a line may hold, CRs dropped
    byte_buffer read;            // one read, then TEXT_SLACK zeros
    std::size_t end = 0;         // of the bytes of this read that belong to the text
    bool at_end = false;         // the end of the text is reached: no more reads
    // Reading failed before the end, a line passed line_limit, or memory ran
    // out: the text was not handed out to its end.
    bool failed = false;
    // The current line as far as it is known, CRs dropped, when it spans
    // reads or holds a CR other than the one before its LF; then an LF and
    // TEXT_SLACK - 1 zeros, so that it is scanned as a read of its own.
    byte_buffer copied_line;
};

// What a reader allocates, each buffer once: the read buffer, and the copied
// line's first room and the most it grows to. The reader's sizes are those
// it takes: reads of at least one byte and no longer than a line may be,
// and a line limit of at least one byte.
struct dos_text_reader_plan {
    std::size_t read_size, line_limit;
    std::size_t read_buffer;  // with reserve_io_buffer
    std::size_t first_copy_room, most_copy_room;
};

// The plan of a reader for reads of `read_size` bytes and lines up to
// `line_limit`, with room for a copied line of `first_copy` bytes had at
// once.
dos_text_reader_plan plan_dos_text_reader(std::size_t read_size, std::size_t line_limit, std::size_t first_copy);

// A reader with the buffers of its plan, its reads cut into lines by the line
// scan numbered `line_scan` in line_scans. When the buffers cannot be had,
// the reader starts out failed.
dos_text_reader open_dos_text_reader(byte_source source, const dos_text_reader_plan& plan,
                                     std::size_t line_scan = best_line_scan());

inline dos_text_reader open_dos_text_reader(byte_source source, std::size_t read_size = DOS_TEXT_READ_SIZE,
                                            std::size_t line_limit = DOS_TEXT_LINE_LIMIT,
                                            std::size_t line_scan = best_line_scan())
{
    return open_dos_text_reader(source, plan_dos_text_reader(read_size, line_limit, 0), line_scan);
}

// The reader's steps around the scans, out of line; only values go in, so
// that the caller's line handler stays in registers.
bool fill_dos_text(dos_text_reader& reader);  // the next read; false at the end
// Adds bytes[0 .. length) to copied_line without their CRs, emptying it first
// unless `continued`; false (and the reader failed) past the line limit or
// when memory runs out.
bool copy_line_part(dos_text_reader& reader, bool continued, const char* bytes, std::size_t length);

// The copied line, handed out as the line scan hands out the lines of a read.
template <typename Scan, typename On_line>
bool hand_out_copied_line(const dos_text_reader& reader, On_line& on_line)
{
    const byte_buffer& line = reader.copied_line;
    return Scan::scan(line.bytes, line.bytes + line.size + 1, on_line).why != line_scan_stop::on_line_stopped;
}

template <typename Scan, typename On_line>
bool hand_out_lines(dos_text_reader& reader, On_line& on_line)
{
    bool copying = false;  // the line under way began in an earlier read
    while (fill_dos_text(reader)) {
        const char* at = reader.read.bytes;
        const char* const end = at + reader.end;
        if (copying) {
            const char* const lf = find_byte(at, end, '\n');
            if (!copy_line_part(reader, true, at, static_cast<std::size_t>(lf - at)))
                return true;
            if (lf == end)
                continue;
            copying = false;
            if (!hand_out_copied_line<Scan>(reader, on_line))
                return false;
            at = lf + 1;
        }
        for (;;) {
            const line_scan_stop stop = Scan::scan(at, end, on_line);
            if (stop.why == line_scan_stop::on_line_stopped)
                return false;
            if (stop.why == line_scan_stop::read_done) {
                copying = stop.at < end;
                if (copying && !copy_line_part(reader, false, stop.at, static_cast<std::size_t>(end - stop.at)))
                    return true;
                break;
            }
            const char* const lf = find_byte(stop.at, end, '\n');
            if (!copy_line_part(reader, false, stop.at, static_cast<std::size_t>(lf - stop.at)))
                return true;
            if (!hand_out_copied_line<Scan>(reader, on_line))
                return false;
            at = lf + 1;
        }
    }
    // A last line without an LF is handed out whole, unless a failure cut it
    // short.
    return !copying || reader.failed || hand_out_copied_line<Scan>(reader, on_line);
}

// Calls on_line(scanned_line) for each line in order, until the text ends (or
// fails: reader.failed tells) or on_line returns false; false in that case.
// on_line is left as the last line left it. A line's text stays valid only
// during its call, with TEXT_SLACK readable bytes from its start. A last line
// without an LF is handed out whole; a line cut short by a failure is not.
template <typename On_line>
bool for_each_line(dos_text_reader& reader, On_line& on_line)
{
    bool to_the_end = true;
    line_scans::with(reader.line_scan, [&](auto scan) { to_the_end = hand_out_lines<decltype(scan)>(reader, on_line); });
    return to_the_end;
}
