; COPYFILE.COM, a DOS program of the benchmark: copies a file with 2 KiB DOS
; reads and writes, the least a conversion that writes that file must do.
;   COPYFILE FROM TO
; FROM and TO are the first two words of the command tail (split at blanks,
; tabs and the CR). Ends with status 0; 2 with fewer than two words; 1 when
; a file cannot be opened, made, read or written whole.
; Plain 8086 code:
;   nasm -f bin -I SOURCE/ -o copyfile.com copy_file.asm

        cpu     8086
        org     100h

BUFFER_BYTES    equ     2048            ; each read and each write

%include "cli/host/dos/psp.asm"

; ---- the run ---------------------------------------------------------------

; The entry, with CS = DS = ES = SS = the PSP.
start:
        cld
        call    split_words
        mov     al, 2
        jc      end_run
        call    open_files
        mov     al, 1
        jc      end_run
        call    copy_all
        mov     al, 1
        jc      end_run
        call    close_files
        mov     al, 0
        jmp     end_run

; ---- the steps -------------------------------------------------------------

; The command tail as words: a copy of it with each blank, tab and CR made a
; zero, and a zero after it, so each word is a name as DOS takes one.
; Out: CF clear, with names (the offsets of the first two words); CF set
; when there are fewer than two. Changes AX, BX, CX, DX, SI, DI.
split_words:
        mov     si, PSP_TAIL
        mov     di, words
        mov     cl, [PSP_TAIL_LENGTH]
        xor     ch, ch
        cmp     cx, TAIL_MOST
        jbe     .split
        mov     cx, TAIL_MOST
.split:
        xor     bx, bx                  ; bytes of names taken
        xor     dl, dl                  ; the byte before: as after a blank
.byte:
        jcxz    .ended
        dec     cx
        lodsb
        cmp     al, ' '
        je      .between
        cmp     al, 9
        je      .between
        cmp     al, 13
        jne     .in_word
.between:
        xor     al, al
.in_word:
        stosb
        mov     ah, dl
        mov     dl, al
        test    al, al
        jz      .byte
        test    ah, ah
        jnz     .byte                   ; not a word's first byte
        cmp     bx, 4
        jae     .byte                   ; two already
        lea     ax, [di - 1]
        mov     [names + bx], ax
        add     bx, 2
        jmp     .byte
.ended:
        mov     byte [di], 0
        cmp     bx, 4                   ; CF: fewer than two
        ret

; Opens FROM to read and makes TO (or empties it), both before either is
; told to have failed, so that TO is made even when FROM cannot be opened.
; Out: CF clear with [from_handle] and [to_handle]; CF set when either
; failed. Changes AX, CX, DX, SI, DI.
open_files:
        mov     ax, 3D00h
        mov     dx, [names]
        int     21h
        mov     [from_handle], ax
        sbb     si, si                  ; FFFFh when FROM failed
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, [names + 2]
        int     21h
        mov     [to_handle], ax
        sbb     di, di                  ; FFFFh when TO failed
        or      si, di
        jz      .opened                 ; CF is clear after OR
        stc
.opened:
        ret

; Copies FROM into TO, BUFFER_BYTES at a time, up to FROM's end.
; Out: CF clear when all of it was copied; CF set when a read failed or a
; write did not write all it was given. Changes AX, BX, CX, DX, SI.
copy_all:
        mov     ah, 3Fh
        mov     bx, [from_handle]
        mov     cx, BUFFER_BYTES
        mov     dx, buffer
        int     21h
        jc      .done
        test    ax, ax
        jz      .done                   ; the end, with CF clear after TEST
        mov     si, ax
        mov     cx, ax
        mov     ah, 40h
        mov     bx, [to_handle]
        mov     dx, buffer
        int     21h
        jc      .done
        cmp     ax, si
        je      copy_all
        stc
.done:
        ret

; Closes TO, then FROM. Changes AX, BX.
close_files:
        mov     ah, 3Eh
        mov     bx, [to_handle]
        int     21h
        mov     ah, 3Eh
        mov     bx, [from_handle]
        int     21h
        ret

%include "cli/host/dos/end_run.asm"

image_end:

; ---- the data: past the image, set before it is read ----------------------

        absolute image_end
words           resb    TAIL_MOST + 1
names           resw    2
from_handle     resw    1
to_handle       resw    1
buffer          resb    BUFFER_BYTES
