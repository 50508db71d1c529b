// A line of DOS text as the reader hands it out and the writer takes it, and
// the byte search and fixed-size move that both make on such lines.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

// One line without its line end and its CR bytes. The search that finds the
// line end looks at its bytes anyway, so it also tells whether the line holds
// a backslash, the DOS path separator.
struct dos_text_line {
    std::string_view text;
    bool has_backslash;
};

// Readable bytes, not part of the line, that follow the start of every line
// handed out, so that a line of up to this length is moved in one fixed-size
// move: 64 where registers are 64 bits wide, as long as the names and folders
// of real paths run; 16 on narrower processors such as DOS's, where each
// byte more of a fixed-size move costs instructions of its own.
constexpr std::size_t DOS_TEXT_LINE_SLACK = sizeof(void*) >= 8 ? 64 : 16;

// The first `byte` in [from, end), or end.
inline const char* find_byte(const char* from, const char* end, char byte)
{
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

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
    static_assert(N == 16 || N == 32 || N == 64, "a block of 16, 32 or 64 bytes");
    if constexpr (N == 64) {
        // Two moves of 32: no processor that runs this has 64-byte registers
        // to spare, and a 64-byte vector type is moved through the stack.
        move_fixed<32>(to, from);
        move_fixed<32>(to + 32, from + 32);
    } else if constexpr (sizeof(void*) >= 8) {
        std::conditional_t<N == 16, block_of_16, block_of_32> bytes;
        std::memcpy(&bytes, from, N);
        std::memcpy(to, &bytes, N);
    } else {
        std::memcpy(to, from, N);
    }
}
