// DOS only: the DOS (int 21h) services the platform files call.
//
// cli/host/dos/ is DOS, as a real-mode .COM: the four services over int 21h
// and int 10h, with this header for the register interface, and runtime/ for
// what a freestanding program needs (the entry code, the string functions,
// the heap and the linker script).
#pragma once

#include <cstdint>

// The registers a DOS call takes and gives back; carry set means it failed,
// with the error code in ax.
struct dos_registers {
    std::uint16_t ax, bx, cx, dx, si, di;
    bool carry;
};

// Calls int 21h with the registers given; DS and ES are the program's own
// segment, so pointers go in dx, si and di as they are.
inline dos_registers dos_call(dos_registers in)
{
    dos_registers out = in;
    asm volatile("int $0x21"
                 : "+a"(out.ax), "+b"(out.bx), "+c"(out.cx), "+d"(out.dx), "+S"(out.si), "+D"(out.di),
                   "=@ccc"(out.carry)
                 :
                 : "memory");
    return out;
}

inline std::uint16_t offset_of(const void* p)
{
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}
