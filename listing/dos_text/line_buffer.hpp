// A growable run of bytes that reports running out of memory as a value.
#pragma once

#include <cstddef>

// Lines can be of any length up to a limit, so they live on the heap; a failed
// allocation must end the run cleanly, not throw across it.
struct line_buffer {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    // Storage the caller owns (a message's buffer, which must need no heap):
    // never freed, never grown.
    bool borrowed = false;
    // Where an aligned buffer's allocation starts, for freeing it; null for
    // one from realloc, whose allocation is `bytes` itself.
    char* aligned_allocation = nullptr;

    line_buffer() = default;
    line_buffer(char* storage, std::size_t capacity) : bytes(storage), capacity(capacity), borrowed(true) {}
    line_buffer(const line_buffer&) = delete;
    line_buffer& operator=(const line_buffer&) = delete;
    line_buffer(line_buffer&& other) noexcept;
    line_buffer& operator=(line_buffer&& other) noexcept;
    ~line_buffer();
};

// Makes room for at least `capacity` bytes, keeping what is held; false when
// memory has run out or the storage is borrowed and too small (the buffer is
// then as it was).
bool reserve(line_buffer& buffer, std::size_t capacity);

// Makes an empty buffer of `capacity` bytes starting at a multiple of
// `alignment` (a power of two); such a buffer is never grown. False when
// memory has run out.
bool reserve_aligned(line_buffer& buffer, std::size_t capacity, std::size_t alignment);

// A read or write buffer, of exactly `capacity` bytes and never grown: one of
// 64 KiB or more starts on a 4 KiB page, since the kernel copies into and out
// of a buffer that starts 16 bytes into a page at a third of the speed
// (measured: 199 against 56 microseconds a 256 KiB read of a cached file); a
// smaller one (DOS's) is not worth the bytes.
bool reserve_io_buffer(line_buffer& buffer, std::size_t capacity);

// The heap that reserve_io_buffer takes for `capacity` bytes.
std::size_t io_buffer_memory(std::size_t capacity);

// Appends bytes[0 .. length); false when memory has run out.
bool append(line_buffer& buffer, const char* bytes, std::size_t length);
