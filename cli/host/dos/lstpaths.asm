; LSTPATHS OUTFILE for DOS: converts the listing KORVEX.VDX in the current
; folder into a path list written to OUTFILE. Status 0 after a conversion,
; 1 otherwise. The same run as cli/main.cpp, step for step, in 8086 code, so
; that it runs on every PC from the 8088 on: no C++ compiler makes 8086
; code, and the same tables of conversions and behaviours hold this program
; to the other hosts' bytes.
;
; A .COM: DOS loads it at offset 100h of one segment that holds the PSP, the
; code, the rooms and the stack alike (CS = DS = ES = SS). It uses only the
; memory of the block DOS gave it, and at most the segment's 64 KiB.
;   nasm -f bin -I SOURCE/ -DLSTPATHS_VERSION="x.y.z" -o lstpaths.com lstpaths.asm
        cpu     8086
        org     100h
        [map all lstpaths.map]

%ifndef LSTPATHS_VERSION
%define LSTPATHS_VERSION "0"
%endif

; The stack's own room, below the end of the block: the run's calls and what
; DOS, the BIOS and interrupts push onto the caller's stack.
STACK_ROOM      equ 512
; The rooms of a conversion, each from its least to its most (a line or a
; directory of 16,368 bytes and its backslash: far past DOS's 64-character
; paths, with both in the segment beside the buffers).
READ_LEAST      equ 2048
READ_MOST       equ 8192
WRITE_LEAST     equ 2048
WRITE_MOST      equ 16384
LINE_LEAST      equ 80          ; 79 characters and a line end: an ordinary line
LINE_MOST       equ 16368
PREFIX_LEAST    equ LINE_LEAST + 1
PREFIX_MOST     equ LINE_MOST + 1
; The least rooms, with the byte past dir_prefix's limit and the write
; room's alignment.
LEAST_ROOMS     equ READ_LEAST + LINE_LEAST + PREFIX_LEAST + 2 + WRITE_LEAST

%include "cli/host/dos/psp.asm"
STANDARD_OUTPUT equ 1

        section .bss
variables:                      ; the run's variables, from here up to rooms

        section .text

; The entry. Interrupts are off until the stack stands at the end of the
; block DOS gave the program (the PSP's word at offset 2), or at FFFEh where
; the block reaches past the segment: DOS may start a .COM with SP = FFFEh
; whatever the block's size, and an interrupt taken there would write past
; the block.
start:
        cli
        mov     ax, [PSP_BLOCK_END]
        mov     bx, cs
        sub     ax, bx
        cmp     ax, 1000h
        jae     .whole_segment
        mov     cl, 4
        shl     ax, cl
        mov     sp, ax
        jmp     .stack_placed
.whole_segment:
        mov     sp, 0FFFEh
.stack_placed:
        sti
        cld
        cmp     sp, rooms + STACK_ROOM
        jb      no_room_for_the_stack
        ; DOS clears no memory: the run's variables start at zero.
        mov     di, variables
        mov     cx, rooms - variables
        xor     al, al
        rep stosb
        ; DOS 2 has neither the canonical names that refuse the listing as
        ; the output nor a Fail answer to a critical error: refused before
        ; anything is touched.
        mov     ah, 30h
        int     21h
        cmp     al, 3
        jb      old_dos
        call    fail_critical_errors
        call    split_arguments
        jc      usage
        call    clear_console
        ; The rooms come before any file is opened, so that a run without
        ; the memory to convert leaves every file as it was.
        call    size_rooms
        jc      no_memory
        ; The listing is opened first, so a missing listing leaves an
        ; existing output as it was. It is not reported: the screen stays
        ; empty.
        call    open_listing
        jc      end_failed
        call    open_output
        jc      cannot_open
        call    convert_listing
        ; What was converted before a failure stays in the output.
        call    flush_path_list
        call    close_output
        mov     bx, [listing_handle]
        mov     ah, 3Eh
        int     21h
        cmp     byte [listing_failed], 0
        jne     cannot_read
        cmp     byte [path_list_failed], 0
        jne     cannot_write
        xor     al, al
        jmp     end_run

no_room_for_the_stack:
        ; The block ends just past the image: the message is written on a
        ; stack in the PSP's command tail, which DOS's exit needs no more.
        cli
        mov     sp, 100h
        sti
        jmp     no_memory
usage:
        mov     dx, usage_message
        mov     cx, usage_message_end - usage_message
        jmp     say_and_fail
no_memory:
        mov     dx, no_memory_message
        mov     cx, no_memory_message_end - no_memory_message
        jmp     say_and_fail
old_dos:
        mov     dx, old_dos_message
        mov     cx, old_dos_message_end - old_dos_message
        test    al, al
        jnz     say_and_fail
        ; DOS 1 has neither handles nor exit statuses: the message goes out
        ; a character at a time, and the run ends as DOS 1 programs end.
        mov     si, dx
.next:
        lodsb
        mov     dl, al
        mov     ah, 02h
        int     21h
        loop    .next
        int     20h
cannot_open:
        mov     dx, open_failed_message
        mov     cx, open_failed_message_end - open_failed_message
        jmp     say_with_output_name
cannot_write:
        mov     dx, write_failed_message
        mov     cx, write_failed_message_end - write_failed_message
say_with_output_name:
        call    write_console
        mov     si, [output_name]
        call    write_name
        jmp     end_failed
cannot_read:
        mov     dx, read_failed_message
        mov     cx, read_failed_message_end - read_failed_message
say_and_fail:
        call    write_console
end_failed:
        mov     al, 1
        ; fall through

%include "cli/host/dos/end_run.asm"

; fail_critical_errors: DOS asks the user "Abort, Retry, Fail?" on a
; critical error (a drive not ready, a write-protected disk), and Abort would
; end the run with no message and an uncertain status. The handler answers
; Fail, so the call that met the error fails and the run reports it; DOS
; puts the old vector back when the program ends.
; Destroys AX, DX.
fail_critical_errors:
        mov     dx, .answer_fail
        mov     ax, 2524h
        int     21h
        ret
.answer_fail:
        mov     al, 3
        iret

; size_rooms: lays the rooms out between the program and its stack, each
; sized from the block: first the line and prefix rooms grow together up to
; the longest line, then the write room, then the read room. Each room only
; grows with the block, so a block that converts a listing converts it in
; every larger block.
; Out:  CF set when the block cannot hold the least rooms. Destroys AX, BX,
;       CX, DX, DI.
size_rooms:
        mov     ax, sp
        sub     ax, rooms + STACK_ROOM + LEAST_ROOMS
        jb      .done
        mov     bx, ax
        shr     bx, 1
        cmp     bx, LINE_MOST - LINE_LEAST
        jbe     .lines_sized
        mov     bx, LINE_MOST - LINE_LEAST
.lines_sized:
        sub     ax, bx
        sub     ax, bx
        mov     cx, ax
        cmp     cx, WRITE_MOST - WRITE_LEAST
        jbe     .write_sized
        mov     cx, WRITE_MOST - WRITE_LEAST
.write_sized:
        sub     ax, cx
        and     cx, 0FE00h              ; whole sectors
        cmp     ax, READ_MOST - READ_LEAST
        jbe     .read_sized
        mov     ax, READ_MOST - READ_LEAST
.read_sized:
        and     ax, 0FE00h
        mov     di, rooms
        mov     [read_room], di
        add     ax, READ_LEAST
        mov     [read_size], ax
        add     di, ax
        mov     [line_room], di
        lea     dx, [bx + LINE_LEAST]
        mov     [line_limit], dx
        add     di, dx
        mov     [prefix_room], di
        lea     dx, [bx + PREFIX_LEAST]
        mov     [prefix_limit], dx
        add     di, dx
        add     di, 2
        and     di, 0FFFEh
        mov     [write_room], di
        add     cx, WRITE_LEAST
        add     di, cx
        mov     [write_end], di
        clc
.done:
        ret

%include "cli/host/dos/console.asm"
%include "cli/host/dos/arguments.asm"
%include "cli/host/dos/files.asm"

%include "listing/convert_listing.asm"

        section .data
; The run's words, each line end a CR LF.
usage_message:          db CR, LF, "Invalid command.  Usage: lstpaths outfile.ext", CR, LF
usage_message_end:
no_memory_message:      db CR, LF, "ERROR.  Not enough memory"
no_memory_message_end:
old_dos_message:        db CR, LF, "ERROR.  Needs DOS 3.0 or later"
old_dos_message_end:
open_failed_message:    db CR, LF, "ERROR.  Cannot open "
open_failed_message_end:
read_failed_message:    db CR, LF, "ERROR.  Cannot read "
LISTING_FILE_NAME:      db "korvex.vdx", 0
read_failed_message_end equ LISTING_FILE_NAME + 10
write_failed_message:   db CR, LF, "ERROR.  Cannot write "
write_failed_message_end:
; The program's name and version, where `strings` and a package's checks
; find them, a NUL apart from the words before; a run prints nothing of it.
                        db 0
version_text:           db "lstpaths ", LSTPATHS_VERSION, 0


        section .bss
output_name     resw 1          ; the argument, ended by a NUL
output_is_device resb 1
        alignb  16
rooms:
