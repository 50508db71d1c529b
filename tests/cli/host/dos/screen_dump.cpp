// SCRDUMP FILE, a DOS helper of the tests: writes what the screen shows into
// FILE, so a test sees what the user sees: the 80 x 25 cells of the text
// screen (character, attribute) from video memory at B800:0000, then the
// cursor's row and column.
#include "cli/host/dos/dos_calls.hpp"

#include <cstdint>

extern "C" const volatile unsigned char dos_psp[256];

namespace {

constexpr std::uint16_t SCREEN_BYTES = 80 * 25 * 2;
unsigned char screen[SCREEN_BYTES + 2];
char name[128];

} // namespace

int main()
{
    // The file name: the command tail without its blanks.
    std::uint16_t length = 0;
    for (std::uint16_t i = 0; i < dos_psp[0x80] && i < 127; ++i) {
        const char c = static_cast<char>(dos_psp[0x81 + i]);
        if (c != ' ' && c != '\t' && c != '\r')
            name[length++] = c;
    }
    name[length] = '\0';

    std::uint32_t from = 0, to = reinterpret_cast<std::uintptr_t>(screen), count = SCREEN_BYTES;
    asm volatile("pushw %%ds\n\t"
                 "movw %%ax, %%ds\n\t"
                 "rep movsb\n\t"
                 "popw %%ds"
                 : "+S"(from), "+D"(to), "+c"(count)
                 : "a"(0xB800)
                 : "memory");
    std::uint16_t position = 0;  // DH row, DL column
    asm volatile("int $0x10" : "=d"(position) : "a"(0x0300), "b"(0) : "cx", "memory");
    screen[SCREEN_BYTES] = static_cast<unsigned char>(position >> 8);
    screen[SCREEN_BYTES + 1] = static_cast<unsigned char>(position);

    const dos_registers file = dos_call({0x3C00, 0, 0, offset_of(name), 0, 0, false});
    if (file.carry)
        return 1;
    const dos_registers written =
        dos_call({0x4000, file.ax, SCREEN_BYTES + 2, offset_of(screen), 0, 0, false});
    dos_call({0x3E00, file.ax, 0, 0, 0, 0, false});
    return written.carry || written.ax != SCREEN_BYTES + 2 ? 1 : 0;
}
