#include "listing/dos_text/line_buffer.hpp"

#include <cstdlib>
#include <cstring>

line_buffer::line_buffer(line_buffer&& other) noexcept
    : bytes(other.bytes), size(other.size), capacity(other.capacity), borrowed(other.borrowed)
{
    other.bytes = nullptr;
    other.size = other.capacity = 0;
    other.borrowed = false;
}

line_buffer& line_buffer::operator=(line_buffer&& other) noexcept
{
    if (this != &other) {
        if (!borrowed)
            std::free(bytes);
        bytes = other.bytes;
        size = other.size;
        capacity = other.capacity;
        borrowed = other.borrowed;
        other.bytes = nullptr;
        other.size = other.capacity = 0;
        other.borrowed = false;
    }
    return *this;
}

line_buffer::~line_buffer()
{
    if (!borrowed)
        std::free(bytes);
}

bool reserve(line_buffer& buffer, std::size_t capacity)
{
    if (capacity <= buffer.capacity)
        return true;
    if (buffer.borrowed)
        return false;
    // Doubling keeps a line that grows a read at a time to few copies.
    std::size_t grown = buffer.capacity < 64 ? 64 : buffer.capacity;
    while (grown < capacity)
        grown = grown * 2 > grown ? grown * 2 : capacity;
    char* bytes = static_cast<char*>(std::realloc(buffer.bytes, grown));
    if (bytes == nullptr) {
        grown = capacity;
        bytes = static_cast<char*>(std::realloc(buffer.bytes, grown));
        if (bytes == nullptr)
            return false;
    }
    buffer.bytes = bytes;
    buffer.capacity = grown;
    return true;
}

bool append(line_buffer& buffer, const char* bytes, std::size_t length)
{
    if (length > static_cast<std::size_t>(-1) - buffer.size || !reserve(buffer, buffer.size + length))
        return false;
    if (length > 0)
        std::memcpy(buffer.bytes + buffer.size, bytes, length);
    buffer.size += length;
    return true;
}
