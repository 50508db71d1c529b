// EXECIN PARAGRAPHS [TAIL], a DOS helper of the tests: runs C:\LSTPATHS.COM
// with the command tail TAIL in a free block of PARAGRAPHS paragraphs that
// lies right below a guard block filled with a pattern, then tells whether
// anything was written outside the block it was given:
//   status N, guard intact        or        status N, guard BROKEN
// on standard output, after whatever lstpaths wrote there.
#include "cli/host/dos/dos_calls.hpp"

#include <cstdint>

extern "C" const volatile unsigned char dos_psp[256];

// Where the stack was before EXEC, named for the assembly that restores it.
extern "C" {
std::uint16_t saved_sp, saved_ss;
}

namespace {

constexpr std::uint16_t PATTERN = 0xA55A;
// This program keeps its own 64 KiB, since its stack is at the top of it.
constexpr std::uint16_t OWN_PARAGRAPHS = 0x1000;

char tail[128];
char program[] = "C:\\LSTPATHS.COM";

// EXEC's parameter block: the environment (0: a copy of this one), then far
// pointers to the command tail and to the two FCBs (here both the tail).
struct [[gnu::packed]] exec_block {
    std::uint16_t environment;
    std::uint16_t tail_offset, tail_segment;
    std::uint16_t fcb1_offset, fcb1_segment;
    std::uint16_t fcb2_offset, fcb2_segment;
} block;

std::uint16_t own_segment()
{
    std::uint16_t cs;
    asm volatile("movw %%cs, %0" : "=r"(cs));
    return cs;
}

void say(const char* text)
{
    std::uint16_t n = 0;
    while (text[n] != '\0')
        ++n;
    dos_call({0x4000, 1, n, offset_of(text), 0, 0, false});
}

void say_number(unsigned value)
{
    char digits[8];
    int n = 7;
    digits[n] = '\0';
    do {
        digits[--n] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n > 0);
    say(digits + n);
}

// Fills the first `words` words of `segment` with the pattern, or checks them.
void fill(std::uint16_t segment, std::uint16_t words)
{
    std::uint32_t di = 0, cx = words;
    asm volatile("pushw %%es\n\tmovw %%dx, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(di), "+c"(cx)
                 : "d"(segment), "a"(PATTERN)
                 : "memory");
}

bool intact(std::uint16_t segment, std::uint16_t first_word, std::uint16_t words)
{
    if (words == 0)
        return true;
    std::uint32_t di = static_cast<std::uint32_t>(first_word) * 2, cx = words;
    bool same;
    asm volatile("pushw %%es\n\tmovw %%dx, %%es\n\trepe scasw\n\tpopw %%es"
                 : "+D"(di), "+c"(cx), "=@ccz"(same)
                 : "d"(segment), "a"(PATTERN)
                 : "memory");
    return same && cx == 0;
}

std::uint16_t far_word(std::uint16_t segment, std::uint16_t offset)
{
    std::uint16_t value;
    asm volatile("pushw %%es\n\tmovw %%dx, %%es\n\tmovw %%es:(%%bx), %0\n\tpopw %%es"
                 : "=r"(value)
                 : "d"(segment), "b"(offset)
                 : "memory");
    return value;
}

// The signature byte of the memory block header just below `segment`: 'M',
// or 'Z' for the last block. Anything else means DOS's chain was overwritten.
unsigned char block_signature(std::uint16_t segment)
{
    return static_cast<unsigned char>(far_word(static_cast<std::uint16_t>(segment - 1), 0));
}

// The segment the program ran in: in the test's block, after its copy of the
// environment, where a PSP stands (INT 20h at offset 0) whose block ends at
// the guard's header. 0 when there is none.
std::uint16_t program_segment(std::uint16_t test_block, std::uint16_t guard)
{
    for (std::uint16_t segment = test_block; segment < test_block + 256 && segment < guard; ++segment) {
        if (far_word(segment, 0) == 0x20CD && far_word(segment, 2) == guard - 1)
            return segment;
    }
    return 0;
}

// Runs the program; DOS gives back only CS:IP, so every other register is
// kept here, and the stack is put back by hand.
bool exec_program()
{
    std::uint32_t ax = 0x4B00, bx = offset_of(&block), dx = offset_of(program);
    bool failed;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %%sp, saved_sp\n\t"
                 "movw %%ss, saved_ss\n\t"
                 "int $0x21\n\t"
                 "cli\n\t"
                 "movw %%cs:saved_ss, %%ss\n\t"
                 "movw %%cs:saved_sp, %%sp\n\t"
                 "sti\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp\n\t"
                 "movzwl %%sp, %%esp"
                 : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(failed)
                 :
                 : "ecx", "esi", "edi", "memory");
    return !failed;
}

} // namespace

int main()
{
    // The arguments: the number of paragraphs, then the tail as it stands.
    const std::uint16_t length = dos_psp[0x80] < 126 ? dos_psp[0x80] : 126;
    std::uint16_t i = 0;
    while (i < length && dos_psp[0x81 + i] == ' ')
        ++i;
    unsigned paragraphs = 0;
    for (; i < length && dos_psp[0x81 + i] >= '0' && dos_psp[0x81 + i] <= '9'; ++i)
        paragraphs = paragraphs * 10 + (dos_psp[0x81 + i] - '0');
    std::uint16_t n = 0;
    for (; i < length && dos_psp[0x81 + i] != '\r'; ++i)
        tail[1 + n++] = static_cast<char>(dos_psp[0x81 + i]);
    tail[0] = static_cast<char>(n);
    tail[1 + n] = '\r';

    const std::uint16_t self = own_segment();
    block = {0, offset_of(tail), self, offset_of(tail), self, offset_of(tail), self};

    // Own block down to 64 KiB, then the test's block, then the guard over
    // all the rest, so that the test's block is the largest free one once it
    // is freed: DOS loads a .COM into the largest.
    if (dos_call({0x4A00, OWN_PARAGRAPHS, 0, 0, 0, 0, false}).carry) {
        say("cannot shrink\r\n");
        return 3;
    }
    const dos_registers test_block = dos_call({0x4800, static_cast<std::uint16_t>(paragraphs), 0, 0, 0, 0, false});
    const dos_registers largest = dos_call({0x4800, 0xFFFF, 0, 0, 0, 0, false});
    const dos_registers guard = dos_call({0x4800, largest.bx, 0, 0, 0, 0, false});
    if (test_block.carry || guard.carry || guard.ax != test_block.ax + paragraphs + 1) {
        say("cannot place the blocks\r\n");
        return 3;
    }
    const std::uint16_t guard_words = largest.bx >= 0x1000 ? 0x8000 : static_cast<std::uint16_t>(largest.bx * 8);
    fill(guard.ax, guard_words);
    asm volatile("pushw %%es\n\tmovw %%dx, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(0x4900), "d"(test_block.ax)
                 : "memory", "cc");

    if (!exec_program()) {
        say("cannot run C:\\LSTPATHS.COM\r\n");
        return 3;
    }
    const std::uint16_t status = dos_call({0x4D00, 0, 0, 0, 0, 0, false}).ax & 0xFF;
    const unsigned char signature = block_signature(guard.ax);
    // DOS itself may start a .COM with SP at FFFEh whatever its block's size,
    // writing a zero word there and the return address below it: those six
    // bytes are DOS's, not the program's.
    std::uint32_t dos_words = 0xFFFFFFFF;
    if (const std::uint16_t program = program_segment(test_block.ax, guard.ax)) {
        const std::uint32_t at = static_cast<std::uint32_t>(program) * 16 + 0xFFFA;
        if (at >= static_cast<std::uint32_t>(guard.ax) * 16)
            dos_words = (at - static_cast<std::uint32_t>(guard.ax) * 16) / 2;
    }
    bool whole = signature == 'M' || signature == 'Z';
    if (dos_words < guard_words) {
        const auto before = static_cast<std::uint16_t>(dos_words);
        const std::uint16_t after = before + 3 < guard_words ? static_cast<std::uint16_t>(before + 3) : guard_words;
        whole = whole && intact(guard.ax, 0, before) && intact(guard.ax, after, guard_words - after);
    } else {
        whole = whole && intact(guard.ax, 0, guard_words);
    }
    say("status ");
    say_number(status);
    say(whole ? ", guard intact\r\n" : ", guard BROKEN\r\n");
    if (whole) {
        asm volatile("pushw %%es\n\tmovw %%dx, %%es\n\tint $0x21\n\tpopw %%es"
                     :
                     : "a"(0x4900), "d"(guard.ax)
                     : "memory", "cc");
    }
    return 0;
}
