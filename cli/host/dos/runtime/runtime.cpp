// The little of a C runtime that lstpaths.com needs, for the freestanding
// real-mode build: no libc, libgcc or libstdc++ object is linked, since theirs
// is protected-mode code. Memory is the heap between the end of the program's
// data and the stack, inside its one 64 KiB segment.
#include <cstddef>
#include <cstdint>

extern "C" {

// Set by the entry code; the top of the stack when main was called, at most
// the end of the memory DOS gave the program.
std::uint32_t dos_stack_top;
extern char _end[];
extern char dos_stack_room[];  // a linker-script constant: its address is its value

// The string instructions do these a byte (or four) per step, where a loop
// of compiled code takes several instructions a byte. Every pointer lies in
// the one segment, so the 16-bit SI, DI and CX the instructions use are the
// whole of the 32-bit values.
void* memcpy(void* to, const void* from, std::size_t n)
{
    void* t = to;
    std::size_t words = n / 4, rest = n % 4;
    asm volatile("rep movsl\n\t"
                 "movw %%dx, %%cx\n\t"
                 "rep movsb"
                 : "+D"(t), "+S"(from), "+c"(words)
                 : "d"(rest)
                 : "memory");
    return to;
}

void* memmove(void* to, const void* from, std::size_t n)
{
    if (to <= from || static_cast<const char*>(from) + n <= static_cast<char*>(to))
        return memcpy(to, from, n);
    // Overlapping, the target above: backwards, a byte at a time.
    void* t = static_cast<char*>(to) + n - 1;
    const void* f = static_cast<const char*>(from) + n - 1;
    asm volatile("std\n\t"
                 "rep movsb\n\t"
                 "cld"
                 : "+D"(t), "+S"(f), "+c"(n)
                 :
                 : "memory");
    return to;
}

void* memset(void* to, int byte, std::size_t n)
{
    void* t = to;
    asm volatile("rep stosb" : "+D"(t), "+c"(n) : "a"(byte) : "memory");
    return to;
}

void* memchr(const void* in, int byte, std::size_t n)
{
    if (n == 0)
        return nullptr;
    const void* p = in;
    bool found;
    asm volatile("repne scasb"
                 : "+D"(p), "+c"(n), "=@ccz"(found)
                 : "a"(byte)
                 : "memory");
    return found ? const_cast<char*>(static_cast<const char*>(p) - 1) : nullptr;
}

int memcmp(const void* a, const void* b, std::size_t n)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (; n > 0; --n, ++x, ++y)
        if (*x != *y)
            return *x < *y ? -1 : 1;
    return 0;
}

std::size_t strlen(const char* s)
{
    std::size_t n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

int strcmp(const char* a, const char* b)
{
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

char* strcpy(char* to, const char* from)
{
    char* t = to;
    while ((*t++ = *from++) != '\0') {
    }
    return to;
}

// GCC's helper for __builtin_ctzll on a 32-bit target.
int __ctzdi2(unsigned long long bits)
{
    int n = 0;
    auto low = static_cast<std::uint32_t>(bits);
    if (low == 0) {
        low = static_cast<std::uint32_t>(bits >> 32);
        n = 32;
    }
    while ((low & 1) == 0) {
        low >>= 1;
        ++n;
    }
    return n;
}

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

// The standard library's reports of misuse, which lstpaths never triggers;
// should one come, the run ends as a failure rather than running on.
namespace std {
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...)
{
    asm volatile("jmp dos_end_run" : : "a"(1));
    __builtin_unreachable();
}
} // namespace std
