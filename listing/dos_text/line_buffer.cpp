#include "listing/dos_text/line_buffer.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

line_buffer::line_buffer(line_buffer&& other) noexcept
    : bytes(other.bytes), size(other.size), capacity(other.capacity), borrowed(other.borrowed),
      aligned_allocation(other.aligned_allocation)
{
    other.bytes = other.aligned_allocation = nullptr;
    other.size = other.capacity = 0;
    other.borrowed = false;
}

namespace {

void release(line_buffer& buffer)
{
    if (!buffer.borrowed)
        std::free(buffer.aligned_allocation != nullptr ? buffer.aligned_allocation : buffer.bytes);
}

} // namespace

line_buffer& line_buffer::operator=(line_buffer&& other) noexcept
{
    if (this != &other) {
        release(*this);
        bytes = other.bytes;
        size = other.size;
        capacity = other.capacity;
        borrowed = other.borrowed;
        aligned_allocation = other.aligned_allocation;
        other.bytes = other.aligned_allocation = nullptr;
        other.size = other.capacity = 0;
        other.borrowed = false;
    }
    return *this;
}

line_buffer::~line_buffer()
{
    release(*this);
}

bool reserve(line_buffer& buffer, std::size_t capacity)
{
    if (capacity <= buffer.capacity)
        return true;
    if (buffer.borrowed || buffer.aligned_allocation != nullptr)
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

bool reserve_aligned(line_buffer& buffer, std::size_t capacity, std::size_t alignment)
{
    if (buffer.bytes != nullptr || capacity > static_cast<std::size_t>(-1) - alignment)
        return false;
    // malloc gives no alignment past 16 on every host (not aligned_alloc on
    // Windows), so the allocation is made larger and its start rounded up.
    char* allocation = static_cast<char*>(std::malloc(capacity + alignment - 1));
    if (allocation == nullptr)
        return false;
    const auto address = reinterpret_cast<std::uintptr_t>(allocation);
    buffer.bytes = allocation + ((alignment - address % alignment) % alignment);
    buffer.aligned_allocation = allocation;
    buffer.capacity = capacity;
    buffer.size = 0;
    return true;
}

namespace {

std::size_t io_buffer_alignment(std::size_t capacity)
{
    constexpr std::size_t PAGE = 4096;
    return capacity >= 16 * PAGE ? PAGE : 1;
}

} // namespace

bool reserve_io_buffer(line_buffer& buffer, std::size_t capacity)
{
    // Exactly the size asked for: such a buffer is never grown, and reserve's
    // doubling would nearly double a small one (2 KiB of DOS's heap).
    return reserve_aligned(buffer, capacity, io_buffer_alignment(capacity));
}

std::size_t io_buffer_memory(std::size_t capacity)
{
    return capacity + io_buffer_alignment(capacity) - 1;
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
