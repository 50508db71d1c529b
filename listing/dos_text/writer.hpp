// DOS text into a byte sink, buffered, the first failure kept.
#pragma once

#include "listing/dos_text/byte_stream.hpp"
#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/line_buffer.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>

// DOS text as written: the caller writes each line end as CR LF, or has
// write_text do it; no Ctrl-Z is added at the end.
struct dos_text_writer {
    byte_sink sink;
    line_buffer buffer;  // capacity is the size of one write
    // A write failed, or no buffer could be had: nothing more is written.
    bool failed = false;
};

// Bytes one write hands over on hosts with memory to spare.
constexpr std::size_t DOS_TEXT_WRITE_SIZE = std::size_t{1} << 18;

// A writer that hands over `write_size` bytes at a time. When its buffer
// cannot be had, it starts out failed.
dos_text_writer open_dos_text_writer(byte_sink sink, std::size_t write_size = DOS_TEXT_WRITE_SIZE);

// A writer over storage[0 .. size) that the caller owns and keeps for the
// writer's life: it needs no memory of its own, so a message can still go
// out when none is left.
dos_text_writer open_dos_text_writer(byte_sink sink, char* storage, std::size_t size);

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

// Copies a few bytes without a call into the C library: two overlapping
// fixed-size copies cover any length in a class.
inline void copy_short(char* to, const char* from, std::size_t n)
{
    if (n >= 16) {
        if (n > 32) {
            std::memcpy(to, from, n);
            return;
        }
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Writes `prefix`, then a line as the reader handed it out, then CR LF. Lines
// of a listing vary in length from one to the next, so a short one is moved
// in one fixed-size copy rather than by a branch on its length: that reads up
// to DOS_TEXT_LINE_SLACK bytes past its text, which only a dos_text_line from
// the reader guarantees are there.
inline void write_prefixed_line(dos_text_writer& writer, std::string_view prefix,
                                const dos_text_line& line)
{
    constexpr std::size_t ONE_MOVE = 16;
    static_assert(ONE_MOVE <= DOS_TEXT_LINE_SLACK, "a short line's move stays within its slack");
    line_buffer& buffer = writer.buffer;
    const std::string_view text = line.text;
    const std::size_t length = prefix.size() + text.size() + 2;
    if (length + ONE_MOVE <= buffer.capacity - buffer.size) {
        char* to = buffer.bytes + buffer.size;
        copy_short(to, prefix.data(), prefix.size());
        if (text.size() <= ONE_MOVE)
            std::memcpy(to + prefix.size(), text.data(), ONE_MOVE);
        else
            copy_short(to + prefix.size(), text.data(), text.size());
        std::memcpy(to + prefix.size() + text.size(), "\r\n", 2);
        buffer.size += length;
    } else {
        write_bytes(writer, prefix);
        write_bytes(writer, text);
        write_line_end(writer);
    }
}

// Writes text in which each "\n" stands for one line end.
void write_text(dos_text_writer& writer, std::string_view text);

// Hands over what is buffered; false if any write so far has failed.
bool flush(dos_text_writer& writer);
