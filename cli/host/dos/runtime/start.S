# Entry of lstpaths.com. DOS loads a .COM at offset 100h of one segment that
# holds the PSP, code, data, heap and stack alike, with CS = DS = ES = SS; it
# clears no memory, and it may give the program less than the whole segment.
#
# Until the processor is known to be a 386, only 8086 instructions may run:
# on an 8086 or a 286 a 386 instruction does not fault; it runs as some other
# instruction, and the machine hangs. So this first part is plain .code16,
# with short conditional jumps only (the near form is 386 code).
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        cld
        # The stack goes at the end of the memory DOS gave the program, never
        # past it: DOS may set SP to FFFEh whatever the block's size. The word
        # at offset 2 of the PSP is the segment just past the block.
        movw    dos_psp + 2, %ax
        movw    %cs, %bx
        subw    %bx, %ax                # paragraphs from here to the block's end
        cmpw    $0x1000, %ax
        jae     whole_segment
        movb    $4, %cl
        shlw    %cl, %ax                # bytes, at most FFF0h
        movw    %ax, %sp
        jmp     stack_placed
whole_segment:
        movw    $0xFFFE, %sp
stack_placed:
        # The processor: FLAGS bits 12-15 cannot be cleared on an 8086, 8088
        # or 186, cannot be set on a 286 in real mode, and can be changed on a
        # 386 or later.
        pushf
        popw    %ax
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      before_386
        orw     $0xF000, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        testw   $0xF000, %ax
        jz      before_386
        # The image, its .bss and room for the stack must fit below the
        # stack's top before anything is written past the image.
        movw    %sp, %ax
        subw    $_end, %ax
        jb      no_memory
        cmpw    $dos_stack_room, %ax
        jb      no_memory
        jmp     is_386

before_386:
        movw    $cpu_message, %dx
        movw    $cpu_message_end - cpu_message, %cx
        jmp     fail
no_memory:
        movw    $memory_message, %dx
        movw    $memory_message_end - memory_message, %cx
fail:
        # To standard output through DOS, then status 1.
        movw    $1, %bx
        movb    $0x40, %ah
        int     $0x21
        movb    $1, %al
        # fall through

# The end of every run, with its status in AL. Standard output may be a file
# the run wrote to: it is closed here rather than left for DOS to close at
# exit, which DOS does alike but DOSBox-X does not survive (the emulator
# dies closing a written file for an ended program).
        .globl dos_end_run
dos_end_run:
        pushw   %ax
        movw    $1, %bx
        movb    $0x3E, %ah
        int     $0x21
        popw    %ax
        movb    $0x4C, %ah
        int     $0x21

# The run's own messages, in its words (cli/main.cpp has the same memory
# message for buffers that cannot be had).
cpu_message:
        .ascii  "\r\nERROR.  Needs an 80386 or later"
cpu_message_end:
memory_message:
        .ascii  "\r\nERROR.  Not enough memory"
memory_message_end:

# A 386 from here on: the compiled code's instructions.
        .code16gcc
is_386:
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
        jmp     dos_end_run             # main's status is in AL
