// A run of bytes on the heap that reports running out of memory as a value.
#pragma once

#include <cstddef>

// Reads, writes, copied lines and prefixes all live in these: a failed
// allocation must end the run cleanly, not throw across it.
struct byte_buffer {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    // Storage the caller owns (a message's buffer, which must need no heap):
    // never freed, never grown.
    bool borrowed = false;
    // Where an aligned buffer's allocation starts, for freeing it; null for
    // one from realloc, whose allocation is `bytes` itself.
    char* aligned_allocation = nullptr;

    byte_buffer() = default;
    byte_buffer(char* storage, std::size_t capacity) : bytes(storage), capacity(capacity), borrowed(true) {}
    byte_buffer(const byte_buffer&) = delete;
    byte_buffer& operator=(const byte_buffer&) = delete;
    byte_buffer(byte_buffer&& other) noexcept;
    byte_buffer& operator=(byte_buffer&& other) noexcept;
    ~byte_buffer();
};

// Makes room for at least `capacity` bytes and at most `most`, keeping what
// is held: the room doubles as it grows, so that a line growing a read at a
// time is copied few times, but never past `most`, the most the buffer is
// ever asked for. False when memory has run out or the storage is borrowed
// and too small (the buffer is then as it was).
bool reserve(byte_buffer& buffer, std::size_t capacity, std::size_t most);

// A read or write buffer of exactly `capacity` bytes, never grown. False when
// memory has run out.
bool reserve_io_buffer(byte_buffer& buffer, std::size_t capacity);

// The heap that reserve_io_buffer takes for `capacity` bytes.
std::size_t io_buffer_memory(std::size_t capacity);
