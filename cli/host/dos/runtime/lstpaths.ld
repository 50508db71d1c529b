/* lstpaths.com: a flat image loaded at offset 100h, after the PSP. Code first,
   so the entry is the first byte; .bss takes no room in the file and is zeroed
   by the entry code. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(_start)
SECTIONS
{
    dos_psp = 0;
    /* Kept free below the stack's top for the stack: the entry code refuses
       to run in less, and the heap ends below it. */
    dos_stack_room = 6 * 1024;
    . = 0x100;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __bss_start = .;
    .bss : { *(.bss .bss.*) *(COMMON) }
    _end = .;
    /* No code runs before main but the entry's: no static constructors. */
    .init_array : { *(.init_array*) *(.ctors*) }
    ASSERT(SIZEOF(.init_array) == 0, "a static constructor would never run")
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) *(.dtors*) }
    ASSERT(_end < 0xA000, "lstpaths.com leaves too little of its segment for the heap and stack")
}
