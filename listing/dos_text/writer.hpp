// DOS text into a byte sink, buffered, the first failure kept.
#pragma once

#include "listing/dos_text/byte_stream.hpp"
#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/line_buffer.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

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

// A prefix as write_prefixed_line takes it: PREFIX_SLACK readable bytes past
// its text, and a pointer that is never null.
constexpr std::size_t PREFIX_SLACK = 32;

// A fixed-size move of N bytes. Where registers are 64 bits wide, through a
// vector of N bytes: one load and one store where the processor has such
// registers (memcpy of 32 bytes is split into 16-byte moves even where AVX2
// code is generated). Elsewhere (DOS) memcpy's own string moves take fewer
// instructions than a vector built of 4-byte registers.
using block_of_16 = char __attribute__((vector_size(16)));
using block_of_32 = char __attribute__((vector_size(32)));

template <std::size_t N>
inline void move_fixed(char* to, const char* from)
{
    static_assert(N == 16 || N == 32, "a block of 16 or 32 bytes");
    if constexpr (sizeof(void*) >= 8) {
        std::conditional_t<N == 16, block_of_16, block_of_32> bytes;
        std::memcpy(&bytes, from, N);
        std::memcpy(to, &bytes, N);
    } else {
        std::memcpy(to, from, N);
    }
}

// The most a line of fixed-size moves writes: the prefix's move, the line's
// move, CR LF.
constexpr std::size_t FIXED_LINE_ROOM = PREFIX_SLACK + DOS_TEXT_LINE_SLACK + 2;

// The free room of a writer's buffer, taken by a caller that writes many
// lines under one prefix at a time: kept in its own registers, where the
// writer's fields would be read from memory again after every copy. Given
// back before any other call on the writer.
struct write_cursor {
    char* at;
    // Lines starting before it are moved in fixed-size moves: FIXED_LINE_ROOM
    // before the buffer's end, or the buffer's start (so never) while the
    // prefix is longer than its move. The buffer never moves, so this stays
    // where it is as lines go out, until the prefix changes.
    const char* fixed_end;
};

inline const char* fixed_end_for(const dos_text_writer& writer, std::size_t prefix_size)
{
    const line_buffer& buffer = writer.buffer;
    return prefix_size <= PREFIX_SLACK && buffer.capacity >= FIXED_LINE_ROOM
               ? buffer.bytes + (buffer.capacity - FIXED_LINE_ROOM + 1)
               : buffer.bytes;
}

inline write_cursor take_room(dos_text_writer& writer, std::size_t prefix_size)
{
    return {writer.buffer.bytes + writer.buffer.size, fixed_end_for(writer, prefix_size)};
}

inline void give_back(dos_text_writer& writer, write_cursor room)
{
    writer.buffer.size = static_cast<std::size_t>(room.at - writer.buffer.bytes);
}

// The lines that write_prefixed_line does not move in fixed-size moves,
// written at `at`: where the next line goes, or null once a write has failed.
// Only values go in, so that the caller's cursor and line stay in registers.
// (Pointers and sizes rather than views, which the compiler would pass
// through memory.)
char* write_prefixed_line_in_full(dos_text_writer& writer, char* at, const char* prefix, std::size_t prefix_size,
                                  const char* text, std::size_t text_size);

// Writes `prefix`, then a line as the reader handed it out, then CR LF;
// false once a write has failed. `room` was taken for this prefix. Lines of a
// listing vary in length from one to the next, so a short prefix and a short
// line are each moved in one fixed-size move rather than by a branch on their
// lengths: that reads up to PREFIX_SLACK bytes past the prefix and
// DOS_TEXT_LINE_SLACK past the line's start, which the caller and the reader
// guarantee are there.
inline bool write_prefixed_line(dos_text_writer& writer, write_cursor& room, std::string_view prefix,
                                dos_text_line line)
{
    const std::size_t p = prefix.size(), n = line.text.size();
    if (n <= DOS_TEXT_LINE_SLACK && room.at < room.fixed_end) {
        move_fixed<PREFIX_SLACK>(room.at, prefix.data());
        move_fixed<DOS_TEXT_LINE_SLACK>(room.at + p, line.text.data());
        std::memcpy(room.at + p + n, "\r\n", 2);
        room.at += p + n + 2;
        return true;
    }
    char* const next = write_prefixed_line_in_full(writer, room.at, prefix.data(), p, line.text.data(), n);
    if (next == nullptr)
        return false;
    room.at = next;
    return true;
}

// Writes text in which each "\n" stands for one line end.
void write_text(dos_text_writer& writer, std::string_view text);

// Hands over what is buffered; false if any write so far has failed.
bool flush(dos_text_writer& writer);
