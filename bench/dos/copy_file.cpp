// COPYFILE FROM TO, a DOS program of the benchmark: copies a file with 2 KiB
// DOS reads and writes, the least a conversion that writes that file must do.
#include "cli/host/dos/dos_calls.hpp"

#include <cstdint>

extern "C" const volatile unsigned char dos_psp[256];

namespace {

char words[128];
char buffer[2048];

} // namespace

int main()
{
    // Two words of the command tail.
    const std::uint16_t length = dos_psp[0x80] < 127 ? dos_psp[0x80] : 127;
    const char* names[2] = {nullptr, nullptr};
    int count = 0;
    for (std::uint16_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(dos_psp[0x81 + i]);
        words[i] = c == ' ' || c == '\t' || c == '\r' ? '\0' : c;
        if (words[i] != '\0' && (i == 0 || words[i - 1] == '\0') && count < 2)
            names[count++] = words + i;
    }
    if (count < 2)
        return 2;
    const dos_registers from = dos_call({0x3D00, 0, 0, offset_of(names[0]), 0, 0, false});
    const dos_registers to = dos_call({0x3C00, 0, 0, offset_of(names[1]), 0, 0, false});
    if (from.carry || to.carry)
        return 1;
    for (;;) {
        const dos_registers got = dos_call({0x3F00, from.ax, sizeof buffer, offset_of(buffer), 0, 0, false});
        if (got.carry)
            return 1;
        if (got.ax == 0)
            break;
        const dos_registers put = dos_call({0x4000, to.ax, got.ax, offset_of(buffer), 0, 0, false});
        if (put.carry || put.ax != got.ax)
            return 1;
    }
    dos_call({0x3E00, to.ax, 0, 0, 0, 0, false});
    dos_call({0x3E00, from.ax, 0, 0, 0, 0, false});
    return 0;
}
