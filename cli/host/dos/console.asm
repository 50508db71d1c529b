; The console of lstpaths.com: the screen cleared through the BIOS, which
; puts nothing into standard output (so a redirected run gets no codes), and
; messages written to standard output through DOS.
        cpu     8086

BIOS_DATA       equ 40h
BIOS_LAST_ROW   equ 84h         ; rows less one (EGA and later; 0 on older adapters)
BLANK_ATTRIBUTE equ 07h         ; light grey on black

        section .text

; clear_console: blanks the whole screen and puts the cursor at the top left
; corner of the page shown.
; Destroys AX, BX, CX, DX.
clear_console:
        mov     ah, 0Fh                 ; the video mode: AH columns, BH page
        int     10h
        mov     dl, ah
        dec     dl
        push    bx
        push    ds
        mov     ax, BIOS_DATA
        mov     ds, ax
        mov     dh, [BIOS_LAST_ROW]
        pop     ds
        test    dh, dh
        jnz     .rows_known
        mov     dh, 24                  ; an MDA or CGA: 25 rows
.rows_known:
        mov     ax, 0600h               ; scroll the whole window up: blank it
        mov     bh, BLANK_ATTRIBUTE
        xor     cx, cx
        int     10h
        pop     bx
        mov     ah, 02h                 ; the cursor, on page BH
        xor     dx, dx
        int     10h
        ret

; write_console: bytes to standard output as they stand. A message that
; cannot be written changes nothing else: the exit status already tells.
; In:   DX = the bytes, CX = their count. Destroys AX, BX.
write_console:
        mov     bx, STANDARD_OUTPUT
        mov     ah, 40h
        int     21h
        ret

; write_name: a name to standard output as typed, each LF in it as CR LF,
; like every line end of a message.
; In:   SI = the name, ended by a NUL. Destroys AX, BX, CX, DX, SI, DI.
write_name:
        mov     dx, si
.next:
        lodsb
        test    al, al
        jz      .last_part
        cmp     al, LF
        jne     .next
        mov     cx, si
        dec     cx
        sub     cx, dx
        call    write_console
        mov     dx, line_end
        mov     cx, 2
        call    write_console
        mov     dx, si
        jmp     .next
.last_part:
        mov     cx, si
        dec     cx
        sub     cx, dx
        jmp     write_console
