// TICKS, a DOS program of the benchmark: prints the BIOS clock's count of
// ticks since midnight (18.2 a second, from the emulated timer, so emulated
// time whatever the host's speed) and a line end.
#include "cli/host/dos/dos_calls.hpp"

#include <cstdint>

int main()
{
    std::uint16_t high, low;
    asm volatile("int $0x1A" : "=c"(high), "=d"(low) : "a"(0x0000) : "memory");
    std::uint32_t ticks = (static_cast<std::uint32_t>(high) << 16) | low;
    char text[16];
    int n = sizeof text;
    text[--n] = '\n';
    text[--n] = '\r';
    do {
        text[--n] = static_cast<char>('0' + ticks % 10);
        ticks /= 10;
    } while (ticks != 0);
    dos_call({0x4000, 1, static_cast<std::uint16_t>(sizeof text - n), offset_of(text + n), 0, 0, false});
    return 0;
}
