#include "cli/host/arguments.hpp"

#include <cstdint>

// The PSP, at offset 0 of the program's segment (set by the linker script).
extern "C" const volatile unsigned char dos_psp[256];

namespace {

// The command tail in the PSP, at offset 80h of the program's segment: a
// length byte, then the text after the program's name as typed, without its
// redirections, ended by a CR.
constexpr std::size_t COMMAND_TAIL = 0x80;

char words[128];
const char* values[64];

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// Split at blanks and tabs, as COMMAND.COM splits a command line; the words
// are kept exactly as typed.
argument_list program_arguments(int, char**)
{
    const volatile unsigned char* tail = dos_psp + COMMAND_TAIL;
    std::size_t length = tail[0] < 127 ? tail[0] : 127;
    for (std::size_t i = 0; i < length; ++i) {
        words[i] = static_cast<char>(tail[1 + i]);
        if (words[i] == '\r') {
            length = i;
            break;
        }
    }
    words[length] = '\0';
    std::size_t count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (is_blank(words[i])) {
            words[i] = '\0';
        } else if (i == 0 || words[i - 1] == '\0') {
            values[count++] = words + i;
        }
    }
    return {count, values};
}
