#include "listing/dos_text/byte_buffer.hpp"

#include <cstdint>
#include <cstdlib>

namespace {

void release(byte_buffer& buffer)
{
    if (!buffer.borrowed)
        std::free(buffer.aligned_allocation != nullptr ? buffer.aligned_allocation : buffer.bytes);
}

void take(byte_buffer& to, byte_buffer& from)
{
    to.bytes = from.bytes;
    to.size = from.size;
    to.capacity = from.capacity;
    to.borrowed = from.borrowed;
    to.aligned_allocation = from.aligned_allocation;
    from.bytes = from.aligned_allocation = nullptr;
    from.size = from.capacity = 0;
    from.borrowed = false;
}

// A buffer of 64 KiB or more starts on a 4 KiB page, where the kernel copies
// into and out of it fastest (doc/performance.md); a smaller one is
// not worth the bytes.
std::size_t io_buffer_alignment(std::size_t capacity)
{
    constexpr std::size_t PAGE = 4096;
    return capacity >= 16 * PAGE ? PAGE : 1;
}

} // namespace

byte_buffer::byte_buffer(byte_buffer&& other) noexcept
{
    take(*this, other);
}

byte_buffer& byte_buffer::operator=(byte_buffer&& other) noexcept
{
    if (this != &other) {
        release(*this);
        take(*this, other);
    }
    return *this;
}

byte_buffer::~byte_buffer()
{
    release(*this);
}

bool reserve(byte_buffer& buffer, std::size_t capacity, std::size_t most)
{
    if (capacity <= buffer.capacity)
        return true;
    if (buffer.borrowed || buffer.aligned_allocation != nullptr || capacity > most)
        return false;
    // A first room is the size asked for, which the memory budgets count.
    std::size_t grown = buffer.capacity == 0 ? capacity : buffer.capacity < 64 ? 64 : buffer.capacity;
    while (grown < capacity)
        grown = grown * 2 > grown ? grown * 2 : capacity;
    if (grown > most)
        grown = most;
    char* bytes = static_cast<char*>(std::realloc(buffer.bytes, grown));
    if (bytes == nullptr && grown > capacity) {
        // No room to double: the exact size may still fit.
        grown = capacity;
        bytes = static_cast<char*>(std::realloc(buffer.bytes, grown));
    }
    if (bytes == nullptr)
        return false;
    buffer.bytes = bytes;
    buffer.capacity = grown;
    return true;
}

bool reserve_io_buffer(byte_buffer& buffer, std::size_t capacity)
{
    const std::size_t alignment = io_buffer_alignment(capacity);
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

std::size_t io_buffer_memory(std::size_t capacity)
{
    return capacity + io_buffer_alignment(capacity) - 1;
}
