// The string functions of the C runtime that lstpaths.com needs, for the
// freestanding real-mode build: no libc, libgcc or libstdc++ object is
// linked, since theirs is protected-mode code.
#include <cstddef>
#include <cstdint>

extern "C" {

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

char* strchr(const char* s, int c)
{
    for (;; ++s) {
        if (*s == static_cast<char>(c))
            return const_cast<char*>(s);
        if (*s == '\0')
            return nullptr;
    }
}

char* strcpy(char* to, const char* from)
{
    char* t = to;
    while ((*t++ = *from++) != '\0') {
    }
    return to;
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
