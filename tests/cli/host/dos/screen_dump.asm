; SCRDUMP.COM, a DOS helper of the tests: writes what the screen shows into
; a file, so a test sees what the user sees: the 80 x 25 cells of the text
; screen (character, then attribute) from video memory at B800:0000, then
; the cursor's row and column, one byte each.
;   SCRDUMP FILE
; FILE is the command tail without its blanks, tabs and CR. Ends with
; status 0, or 1 when the file cannot be made or written whole.
; Plain 8086 code:
;   nasm -f bin -I SOURCE/ -o scrdump.com screen_dump.asm

        cpu     8086
        org     100h

SCREEN_SEGMENT  equ     0B800h          ; the colour text screen's memory
SCREEN_BYTES    equ     80 * 25 * 2
DUMP_BYTES      equ     SCREEN_BYTES + 2

%include "cli/host/dos/psp.asm"

; ---- the run ---------------------------------------------------------------

; The entry, with CS = DS = ES = SS = the PSP.
start:
        cld
        call    read_name
        call    copy_screen
        call    read_cursor
        call    write_dump
        jmp     end_run

; ---- the steps -------------------------------------------------------------

; The file's name: the bytes of the command tail that are not a blank, a tab
; or the CR, ended by a zero as DOS takes a name.
; Out: name. Changes AX, CX, SI, DI.
read_name:
        mov     si, PSP_TAIL
        mov     di, name
        mov     cl, [PSP_TAIL_LENGTH]
        xor     ch, ch
        cmp     cx, TAIL_MOST
        jbe     .byte
        mov     cx, TAIL_MOST
.byte:
        jcxz    .ended
        lodsb
        dec     cx
        cmp     al, ' '
        je      .byte
        cmp     al, 9
        je      .byte
        cmp     al, 13
        je      .byte
        stosb
        jmp     .byte
.ended:
        mov     byte [di], 0
        ret

; The screen's cells into the dump, read before anything here can write to
; the screen.
; Out: dump's first SCREEN_BYTES. Changes AX, CX, SI, DI; keeps DS.
copy_screen:
        push    ds
        mov     ax, SCREEN_SEGMENT
        mov     ds, ax
        xor     si, si
        mov     di, dump
        mov     cx, SCREEN_BYTES
        rep     movsb
        pop     ds
        ret

; The cursor of page 0, as the BIOS tells it, after the cells.
; Out: the dump's last two bytes, row then column. Changes AX, BX, CX, DX.
read_cursor:
        mov     ah, 03h
        xor     bx, bx
        int     10h
        mov     [dump + SCREEN_BYTES], dh
        mov     [dump + SCREEN_BYTES + 1], dl
        ret

; Makes the file (or empties it) and writes the dump into it.
; Out: AL = the status: 0 when all of it was written, else 1. Changes AH,
; BX, CX, DX, SI.
write_dump:
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, name
        int     21h
        jc      .not_made
        mov     bx, ax
        mov     ah, 40h
        mov     cx, DUMP_BYTES
        mov     dx, dump
        int     21h
        mov     si, 1                   ; failed unless all of it went
        jc      .close
        cmp     ax, DUMP_BYTES
        jne     .close
        dec     si
.close:
        mov     ah, 3Eh
        int     21h
        mov     ax, si
        ret
.not_made:
        mov     al, 1
        ret

%include "cli/host/dos/end_run.asm"

image_end:

; ---- the data: past the image, set before it is read ----------------------

        absolute image_end
name            resb    TAIL_MOST + 1
dump            resb    DUMP_BYTES
