; TICKS.COM, a DOS program of the benchmark: prints the BIOS clock's count
; of ticks since midnight (18.2 a second, from the emulated timer, so
; emulated time whatever the host's speed) in decimal, then CR LF.
;   TICKS
; Ends with status 0.
; Plain 8086 code:
;   nasm -f bin -I SOURCE/ -o ticks.com ticks.asm

        cpu     8086
        org     100h

; ---- the run ---------------------------------------------------------------

; The entry, with CS = DS = ES = SS = the PSP.
start:
        cld
        call    read_ticks
        call    say_ticks
        mov     al, 0
        jmp     end_run

; ---- the steps -------------------------------------------------------------

; Out: CX:DX = the ticks since midnight. Changes AX (AL: whether midnight
; passed since the last read, which is not told).
read_ticks:
        xor     ax, ax
        int     1Ah
        ret

; Writes CX:DX in decimal and CR LF to standard output, in one write. The
; 8086 divides 32 bits by 16 only into a 16-bit quotient, so each digit
; takes two divisions: the high word, then its remainder with the low word.
; In: CX:DX. Changes AX, BX, CX, DX, SI, DI.
say_ticks:
        mov     si, cx                  ; SI:BX, the part still to print
        mov     bx, dx
        mov     di, text_end - 2
        mov     word [di], 0A0Dh        ; CR LF
        mov     cx, 10
.digit:
        xor     dx, dx
        mov     ax, si
        div     cx
        mov     si, ax
        mov     ax, bx
        div     cx
        mov     bx, ax
        add     dl, '0'
        dec     di
        mov     [di], dl
        mov     ax, si
        or      ax, bx
        jnz     .digit
        mov     ah, 40h
        mov     bx, 1
        mov     cx, text_end
        sub     cx, di
        mov     dx, di
        int     21h
        ret

%include "cli/host/dos/end_run.asm"

image_end:

; ---- the data: past the image, set before it is read ----------------------

        absolute image_end
text            resb    16              ; ten digits at most, then CR LF
text_end:
