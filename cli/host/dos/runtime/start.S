# Entry of lstpaths.com. DOS loads a .COM at offset 100h of one segment that
# holds the PSP, code, data, heap and stack alike, with CS = DS = ES = SS and
# SP at the top of the segment; it clears no memory.
        .code16gcc
        .section .text.start, "ax"
        .globl _start
_start:
        cld
        # The compiled code addresses through 32-bit registers: their high
        # halves must be zero.
        movzwl  %sp, %esp
        xorl    %ebp, %ebp
        # A program that trusts .bss to be zero would get the last program's
        # bytes: zero it.
        movw    $__bss_start, %di
        movw    $_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movl    %esp, dos_stack_top
        pushl   $0                      # argv: the arguments come from the PSP
        pushl   $0                      # argc
        calll   main
        movb    $0x4c, %ah              # end with main's status in AL
        int     $0x21
