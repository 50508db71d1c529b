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

// Appends bytes[0 .. length); false when memory has run out.
bool append(line_buffer& buffer, const char* bytes, std::size_t length);
