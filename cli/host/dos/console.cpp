#include "cli/host/console.hpp"

#include "listing/dos_text/writer.hpp"
#include "cli/host/files.hpp"

#include <cstdint>

namespace {

constexpr int STANDARD_OUTPUT = 1;

// Rows of the text screen less one, from the BIOS data area (EGA and later);
// 0 there means an older adapter with 25 rows.
std::uint8_t last_row()
{
    std::uint8_t rows = 0;
    asm volatile("push %%es\n\t"
                 "movw $0x40, %%ax\n\t"
                 "movw %%ax, %%es\n\t"
                 "movb %%es:0x84, %0\n\t"
                 "pop %%es"
                 : "=q"(rows)
                 :
                 : "ax", "memory");
    return rows != 0 ? rows : 24;
}

} // namespace

// On DOS the console is the screen: it is cleared through the BIOS, which
// puts nothing into standard output, so a redirected run gets no codes.
void clear_console()
{
    std::uint16_t mode_and_columns = 0x0F00;  // get video mode: AH columns, BH page
    std::uint16_t page = 0;
    asm volatile("int $0x10" : "+a"(mode_and_columns), "=b"(page) : : "cx", "dx", "memory");
    const std::uint8_t columns = static_cast<std::uint8_t>(mode_and_columns >> 8);
    const std::uint16_t corner = static_cast<std::uint16_t>((last_row() << 8) | (columns - 1));
    // Scroll the whole screen up, blank with light grey on black.
    asm volatile("int $0x10" : : "a"(0x0600), "b"(0x0700), "c"(0), "d"(corner) : "memory");
    // Cursor to the top left corner of the shown page.
    asm volatile("int $0x10" : : "a"(0x0200), "b"(page & 0xFF00), "d"(0) : "memory");
}

void write_console(std::string_view text, std::string_view name)
{
    // On the stack: a message must go out even when the heap is used up.
    char storage[128];
    dos_text_writer console = open_dos_text_writer(file_sink(STANDARD_OUTPUT), storage, sizeof storage);
    write_text(console, text);
    write_text(console, name);
    flush(console);
}
