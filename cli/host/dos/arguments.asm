; The arguments of lstpaths.com: the words of the command tail, split at
; blanks and tabs as COMMAND.COM splits a command line, each kept exactly as
; typed.
        cpu     8086

TAB             equ 9

        section .text

; split_arguments: the one argument, the output's name.
; Out:  CF set unless the tail holds exactly one word; else output_name is
;       that word, ended by a NUL written into the tail after it.
;       Destroys AX, BX, CX, DX, SI, DI.
split_arguments:
        mov     si, PSP_TAIL
        mov     cl, [PSP_TAIL_LENGTH]
        xor     ch, ch
        cmp     cx, TAIL_MOST
        jbe     .length_known
        mov     cx, TAIL_MOST
.length_known:
        ; The tail ends at its length or at its CR, whichever comes first.
        mov     di, si
        jcxz    .end_found
        mov     al, CR
        repne scasb
        jne     .end_found
        dec     di
.end_found:
        mov     dx, di
        call    skip_blanks
        jae     .not_one
        mov     [output_name], si
.in_word:
        inc     si
        cmp     si, dx
        jae     .word_ended
        mov     al, [si]
        cmp     al, ' '
        je      .word_ended
        cmp     al, TAB
        jne     .in_word
.word_ended:
        mov     bx, si
        call    skip_blanks
        jb      .not_one                ; a second word
        mov     byte [bx], 0
        clc
        ret
.not_one:
        stc
        ret

; skip_blanks: past the blanks and tabs of the tail.
; In:   SI in the tail, DX its end. Out: SI at the next word or the end; CF
;       set when a word is there. Destroys AL.
skip_blanks:
        cmp     si, dx
        jae     .done
        mov     al, [si]
        cmp     al, ' '
        je      .blank
        cmp     al, TAB
        jne     .word
.blank:
        inc     si
        jmp     skip_blanks
.word:
        stc
.done:
        ret
