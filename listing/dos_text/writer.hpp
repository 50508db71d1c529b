// DOS text into a byte sink, buffered, the first failure kept.
#pragma once

#include "listing/dos_text/byte_stream.hpp"
#include "listing/dos_text/line.hpp"
#include "listing/dos_text/line_buffer.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>

// DOS text as written: the caller writes each line end as CR LF, or has
// write_text or write_prefixed_line do it; no Ctrl-Z is added at the end.
struct dos_text_writer {
    byte_sink sink;
    line_buffer buffer;  // capacity is the size of one write
    // The prefix of prefixed lines (set_prefix), with PREFIX_SLACK readable
    // bytes past its text.
    line_buffer prefix;
    // A write failed, or no buffer could be had: nothing more is written.
    bool failed = false;
};

// Bytes one write hands over on hosts with memory to spare.
constexpr std::size_t DOS_TEXT_WRITE_SIZE = std::size_t{1} << 18;

// Readable bytes past a prefix's text, so that a prefix of up to this length
// is moved in one fixed-size move: 64 where registers are 64 bits wide, as
// long as the folders of real paths run; 32 elsewhere (DOS).
constexpr std::size_t PREFIX_SLACK = sizeof(void*) >= 8 ? 64 : 32;

// A prefix of ordinary length: the listing format's directories are of at
// most 63 characters, and one more is the backslash added to them. Room for
// it is had when the writer opens.
constexpr std::size_t DOS_TEXT_ORDINARY_PREFIX = 64;

// A writer that hands over `write_size` bytes at a time. When its buffers
// cannot be had, it starts out failed.
dos_text_writer open_dos_text_writer(byte_sink sink, std::size_t write_size = DOS_TEXT_WRITE_SIZE);

// A writer over storage[0 .. size) that the caller owns and keeps for the
// writer's life: it needs no memory of its own, so a message can still go
// out when none is left. It writes no prefixed lines.
dos_text_writer open_dos_text_writer(byte_sink sink, char* storage, std::size_t size);

// The heap that a writer's buffers take at most, with prefixes of up to
// `prefix_limit` bytes, where each allocation costs `per_allocation` bytes
// beside its own.
std::size_t dos_text_writer_memory(std::size_t write_size, std::size_t prefix_limit, std::size_t per_allocation);

// Fills the buffer, hands it over and writes what does not fit.
void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes);

// Inline, as write_prefixed_line falls back on it at every buffer's end.
inline void write_bytes(dos_text_writer& writer, std::string_view bytes)
{
    line_buffer& buffer = writer.buffer;
    // An empty view may carry a null pointer, which memcpy must never see.
    if (bytes.size() - 1 < buffer.capacity - buffer.size) {
        std::memcpy(buffer.bytes + buffer.size, bytes.data(), bytes.size());
        buffer.size += bytes.size();
    } else if (!bytes.empty()) {
        write_bytes_past_buffer(writer, bytes);
    }
}

inline void write_line_end(dos_text_writer& writer)
{
    write_bytes(writer, std::string_view("\r\n", 2));
}

// Writes text in which each "\n" stands for one line end.
void write_text(dos_text_writer& writer, std::string_view text);

// Hands over what is buffered; false if any write so far has failed.
bool flush(dos_text_writer& writer);

// Lines written under one prefix at a time, each as the prefix, the line and
// CR LF: the writer's free room and the prefix, taken by a caller that keeps
// them by value (in its own registers, where the writer's fields would be
// read from memory again after every copy). Taken by start_prefixed_lines and
// given back by end_prefixed_lines before any other call on the writer.
struct prefixed_lines {
    dos_text_writer* writer;
    char* at;  // where the next line goes
    // Lines starting before it are moved in the short moves:
    // FIXED_LINE_ROOM before the buffer's end, or the buffer's start (so
    // never) while the prefix is longer than SHORT_PREFIX_MOVE. The buffer never
    // moves, so this stays where it is as lines go out, until the prefix
    // changes.
    const char* fixed_end;
    const char* prefix;  // never null, PREFIX_SLACK readable bytes past its text
    std::size_t prefix_size;
};

// The most a line of fixed-size moves writes: the prefix's move, the line's
// move, CR LF.
constexpr std::size_t FIXED_LINE_ROOM = PREFIX_SLACK + DOS_TEXT_LINE_SLACK + 2;

// The moves of most lines: a prefix and a line of up to this many bytes.
constexpr std::size_t SHORT_PREFIX_MOVE = PREFIX_SLACK < 32 ? PREFIX_SLACK : 32;
constexpr std::size_t SHORT_LINE_MOVE = DOS_TEXT_LINE_SLACK < 32 ? DOS_TEXT_LINE_SLACK : 32;

// The lines that follow, with no prefix until set_prefix gives one.
prefixed_lines start_prefixed_lines(dos_text_writer& writer);

inline void end_prefixed_lines(const prefixed_lines& lines)
{
    line_buffer& buffer = lines.writer->buffer;
    buffer.size = static_cast<std::size_t>(lines.at - buffer.bytes);
}

inline const char* fixed_end_for(const dos_text_writer& writer, std::size_t prefix_size)
{
    const line_buffer& buffer = writer.buffer;
    return prefix_size <= SHORT_PREFIX_MOVE && buffer.capacity >= FIXED_LINE_ROOM
               ? buffer.bytes + (buffer.capacity - FIXED_LINE_ROOM + 1)
               : buffer.bytes;
}

// Room for a prefix of `size` bytes and its slack; false when memory has run
// out.
bool reserve_prefix(dos_text_writer& writer, std::size_t size);

// The prefix becomes `text`, a line as the reader hands it out, with `last`
// as its last byte and `size` bytes in all: the text's size where it ends in
// `last` already, one more where `last` is added. False when memory has run
// out (the prefix is then as it was). Prefixes change every few dozen lines:
// a short one is moved in one fixed-size move, which reads no further than
// the line's slack.
inline bool set_prefix(prefixed_lines& lines, dos_text_line text, std::size_t size, char last)
{
    dos_text_writer& writer = *lines.writer;
    if (size + PREFIX_SLACK > writer.prefix.capacity && !reserve_prefix(writer, size))
        return false;
    char* const bytes = writer.prefix.bytes;
    if (text.text.size() <= SHORT_LINE_MOVE)
        move_fixed<SHORT_LINE_MOVE>(bytes, text.text.data());
    else if (text.text.size() <= DOS_TEXT_LINE_SLACK)
        move_fixed<DOS_TEXT_LINE_SLACK>(bytes, text.text.data());
    else
        std::memcpy(bytes, text.text.data(), text.text.size());
    bytes[size - 1] = last;
    lines.prefix = bytes;
    lines.prefix_size = size;
    lines.fixed_end = fixed_end_for(writer, size);
    return true;
}

// The lines that write_prefixed_line does not move in fixed-size moves,
// written at `at`: where the next line goes, or null once a write has failed.
// Only values go in, so that the caller's cursor and line stay in registers.
// (Pointers and sizes rather than views, which the compiler would pass
// through memory.)
char* write_prefixed_line_in_full(dos_text_writer& writer, char* at, const char* prefix, std::size_t prefix_size,
                                  const char* text, std::size_t text_size);

// Writes the prefix, then a line as the reader handed it out, then CR LF;
// false once a write has failed. Lines of a listing vary in length from one
// to the next, so a prefix and a line are each moved in one fixed-size move
// rather than by a branch on their lengths: that reads up to PREFIX_SLACK
// bytes past the prefix and DOS_TEXT_LINE_SLACK past the line's start, which
// the writer and the reader guarantee are there. Most lines of a listing (8.3
// names under short folders) take the short moves, which the cursor's one
// compare and one on the line's length tell; where the slack is longer,
// longer prefixes and lines take moves of all of it.
inline bool write_prefixed_line(prefixed_lines& lines, dos_text_line line)
{
    const std::size_t p = lines.prefix_size, n = line.text.size();
    if (n <= SHORT_LINE_MOVE && lines.at < lines.fixed_end) {
        move_fixed<SHORT_PREFIX_MOVE>(lines.at, lines.prefix);
        move_fixed<SHORT_LINE_MOVE>(lines.at + p, line.text.data());
        std::memcpy(lines.at + p + n, "\r\n", 2);
        lines.at += p + n + 2;
        return true;
    }
    if constexpr (PREFIX_SLACK > SHORT_PREFIX_MOVE || DOS_TEXT_LINE_SLACK > SHORT_LINE_MOVE) {
        const line_buffer& buffer = lines.writer->buffer;
        if (n <= DOS_TEXT_LINE_SLACK && p <= PREFIX_SLACK
            && static_cast<std::size_t>(buffer.bytes + buffer.capacity - lines.at) >= FIXED_LINE_ROOM) {
            move_fixed<PREFIX_SLACK>(lines.at, lines.prefix);
            move_fixed<DOS_TEXT_LINE_SLACK>(lines.at + p, line.text.data());
            std::memcpy(lines.at + p + n, "\r\n", 2);
            lines.at += p + n + 2;
            return true;
        }
    }
    char* const next = write_prefixed_line_in_full(*lines.writer, lines.at, lines.prefix, p, line.text.data(), n);
    if (next == nullptr)
        return false;
    lines.at = next;
    return true;
}
