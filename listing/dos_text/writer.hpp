// DOS text into a byte sink, buffered, the first failure kept.
#pragma once

#include "listing/dos_text/byte_buffer.hpp"
#include "listing/dos_text/byte_stream.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>

// DOS text as written: the caller writes each line end as CR LF, or has
// write_text do it; no Ctrl-Z is added at the end.
struct dos_text_writer {
    byte_sink sink;
    byte_buffer buffer;  // capacity is the size of one write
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

// The heap such a writer takes, where each allocation costs `per_allocation`
// bytes beside its own.
std::size_t dos_text_writer_memory(std::size_t write_size, std::size_t per_allocation);

// Fills the buffer, hands it over and writes what does not fit.
void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes);

inline void write_bytes(dos_text_writer& writer, std::string_view bytes)
{
    byte_buffer& buffer = writer.buffer;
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
