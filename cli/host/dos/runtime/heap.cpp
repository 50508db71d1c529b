// malloc, realloc and free for lstpaths.com: the heap between the end of the
// program's data and the stack, inside its one 64 KiB segment.
#include "cli/host/dos/runtime/heap.hpp"

#include <cstdint>
#include <cstring>

extern "C" {

// Set by the entry code; the top of the stack when main was called, at most
// the end of the memory DOS gave the program.
std::uint32_t dos_stack_top;
extern char _end[];
extern char dos_stack_room[];  // a linker-script constant: its address is its value

} // extern "C"

namespace {

// The heap: blocks one after another from _end up to `top`, each led by a
// header word holding its whole size (a multiple of 4) and, in bit 0, whether
// it is in use. Free blocks next to each other are merged as they are met.
constexpr std::uint32_t USED = 1;
constexpr std::uint32_t HEADER = 4;

char* top = nullptr;

char* heap_start()
{
    return _end + ((4 - reinterpret_cast<std::uintptr_t>(_end) % 4) % 4);
}

char* heap_end()
{
    return reinterpret_cast<char*>(dos_stack_top - reinterpret_cast<std::uintptr_t>(dos_stack_room));
}

std::uint32_t& header(char* block)
{
    return *reinterpret_cast<std::uint32_t*>(block);
}

std::uint32_t size_of(char* block)
{
    return header(block) & ~USED;
}

bool is_free(char* block)
{
    return (header(block) & USED) == 0;
}

// Merges the free blocks that follow a free one into it; a free run that
// reaches the top gives its room back to the unallocated space.
void merge_following(char* block)
{
    for (char* next = block + size_of(block); next < top && is_free(next); next = block + size_of(block))
        header(block) += size_of(next);
    if (block + size_of(block) >= top)
        top = block;
}

// Whole blocks: payload plus header, rounded up to 4; 0 when too large.
std::uint32_t block_size(std::size_t bytes)
{
    if (bytes > 0xFFFF)
        return 0;
    return (static_cast<std::uint32_t>(bytes) + HEADER + 3) & ~std::uint32_t{3};
}

void split(char* block, std::uint32_t size)
{
    const std::uint32_t rest = size_of(block) - size;
    if (rest >= 16) {
        header(block) = size | (header(block) & USED);
        header(block + size) = rest;
    }
}

} // namespace

extern "C" {

std::size_t dos_heap_room()
{
    return heap_end() > heap_start() ? static_cast<std::size_t>(heap_end() - heap_start()) : 0;
}

void* malloc(std::size_t bytes)
{
    if (top == nullptr)
        top = heap_start();
    const std::uint32_t size = block_size(bytes);
    if (size == 0)
        return nullptr;
    for (char* block = heap_start(); block < top; block += size_of(block)) {
        if (!is_free(block))
            continue;
        merge_following(block);
        if (block >= top)
            break;
        if (size_of(block) >= size) {
            split(block, size);
            header(block) |= USED;
            return block + HEADER;
        }
    }
    if (static_cast<std::uint32_t>(heap_end() - top) < size || top > heap_end())
        return nullptr;
    char* block = top;
    header(block) = size | USED;
    top += size;
    return block + HEADER;
}

void free(void* payload)
{
    if (payload == nullptr)
        return;
    char* block = static_cast<char*>(payload) - HEADER;
    header(block) &= ~USED;
    merge_following(block);
}

void* realloc(void* payload, std::size_t bytes)
{
    if (payload == nullptr)
        return malloc(bytes);
    const std::uint32_t size = block_size(bytes);
    if (size == 0)
        return nullptr;
    char* block = static_cast<char*>(payload) - HEADER;
    // Grown in place where the free blocks after it, or the unallocated
    // space, leave room: a growing line needs no second copy of itself.
    for (char* next = block + size_of(block); next < top && is_free(next); next = block + size_of(block))
        header(block) += size_of(next);
    if (block + size_of(block) >= top && size > size_of(block)
        && heap_end() >= block && static_cast<std::uint32_t>(heap_end() - block) >= size) {
        header(block) = size | USED;
        top = block + size;
    }
    if (size_of(block) >= size) {
        split(block, size);
        if (block + size < top && is_free(block + size))
            merge_following(block + size);
        return payload;
    }
    void* moved = malloc(bytes);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, payload, size_of(block) - HEADER);
    free(payload);
    return moved;
}

} // extern "C"
