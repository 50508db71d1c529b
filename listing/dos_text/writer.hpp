// DOS text into a byte sink, buffered, the first failure kept.
#pragma once

#include "listing/dos_text/byte_buffer.hpp"
#include "listing/dos_text/byte_stream.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>

// The write position: where the next byte goes, and the end of the room it
// may go in (the buffer's end).
struct write_cursor {
    char* at;
    char* end;
};

// DOS text as written: the caller writes each line end as CR LF, or has
// write_text do it; no Ctrl-Z is added at the end.
struct dos_text_writer {
    byte_sink sink;
    byte_buffer buffer;  // one write's worth: its capacity is the size of one write
    // The one write position in buffer. A caller that writes many bytes
    // straight into the buffer borrows it (lend_cursor) and gives it back
    // (take_back_cursor) before any other call on the writer.
    write_cursor cursor{nullptr, nullptr};
    // A write failed, or no buffer could be had: nothing more is written.
    bool failed = false;
};

// Bytes one write hands over on hosts with memory to spare.
constexpr std::size_t DOS_TEXT_WRITE_SIZE = std::size_t{1} << 18;

// The buffer a writer of `write_size` bytes a write allocates (with
// reserve_io_buffer).
std::size_t write_buffer_size(std::size_t write_size);

// A writer that hands over `write_size` bytes at a time. When its buffer
// cannot be had, it starts out failed.
dos_text_writer open_dos_text_writer(byte_sink sink, std::size_t write_size = DOS_TEXT_WRITE_SIZE);

// A writer over storage[0 .. size) that the caller owns and keeps for the
// writer's life: it needs no memory of its own, so a message can still go
// out when none is left.
dos_text_writer open_dos_text_writer(byte_sink sink, char* storage, std::size_t size);

inline write_cursor lend_cursor(const dos_text_writer& writer)
{
    return writer.cursor;
}

inline void take_back_cursor(dos_text_writer& writer, write_cursor cursor)
{
    writer.cursor = cursor;
}

// Fills the buffer, hands it over and writes what does not fit.
void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes);

inline void write_bytes(dos_text_writer& writer, std::string_view bytes)
{
    write_cursor& cursor = writer.cursor;
    // An empty view may carry a null pointer, which memcpy must never see.
    if (bytes.size() - 1 < static_cast<std::size_t>(cursor.end - cursor.at)) {
        std::memcpy(cursor.at, bytes.data(), bytes.size());
        cursor.at += bytes.size();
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
