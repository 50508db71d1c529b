; EXECIN.COM, a DOS helper of the tests: runs C:\LSTPATHS.COM in a free block
; of a given size that lies right below a guard block filled with a pattern,
; then tells whether anything was written outside the block it was given.
;   EXECIN PARAGRAPHS [TAIL]
; runs C:\LSTPATHS.COM with the command tail TAIL in a block of PARAGRAPHS
; paragraphs and writes to standard output, after whatever lstpaths wrote
; there,
;   status N, guard intact        or        status N, guard BROKEN
; with N its exit code in decimal, and ends with status 0; or it writes
; "cannot shrink", "cannot place the blocks" or "cannot run C:\LSTPATHS.COM"
; and ends with status 3.
; Plain 8086 code, so that it runs on whatever processor the emulator is:
;   nasm -f bin -I SOURCE/ -o execin.com exec_in_block.asm

        cpu     8086
        org     100h

PATTERN         equ     0A55Ah          ; each word of the guard
STACK_BYTES     equ     512             ; this program's own stack
DIGITS          equ     5               ; of a 16-bit number in decimal

%include "cli/host/dos/psp.asm"

; This program's block once shrunk: the image, its data and its stack.
KEEP_PARAGRAPHS equ     (image_end - $$ + 100h + (stack_top - data_start) + 15) / 16

; ---- the run ---------------------------------------------------------------

; The entry, with CS = DS = ES = SS = the PSP. DOS (DOSBox) may set SP to
; FFFEh whatever the size of the block it gave, so the stack may lie outside
; that block: before anything is pushed, and with no interrupt to push onto
; it meanwhile, the stack goes to the end of the block, or to FFFEh when the
; block reaches past this segment. Not a routine: a call would push first.
start:
        cli
        mov     ax, [PSP_BLOCK_END]
        mov     bx, cs
        sub     ax, bx                  ; paragraphs in the block
        mov     sp, 0FFFEh
        cmp     ax, 1000h
        jae     stack_in_block
        mov     cl, 4
        shl     ax, cl                  ; bytes, at most FFF0h
        mov     sp, ax
stack_in_block:
        sti
        cld

        ; Down to what this program needs, so that the test's block and
        ; the guard can lie right above it; then the stack to the end of
        ; what is kept (nothing is on it yet to carry over).
        call    shrink_own_block
        jc      cannot_shrink
        cli
        mov     sp, stack_top
        sti

        call    read_arguments
        call    fill_exec_block
        call    place_blocks
        jc      cannot_place
        call    fill_guard
        ; The test's block freed is the only free block big enough for the
        ; program: DOS loads a .COM into the largest.
        mov     ax, [test_block]
        call    free_block
        call    run_program
        jc      cannot_run
        call    child_status
        mov     [status], ax
        call    guard_whole
        sbb     al, al
        mov     [broken], al            ; FFh when broken

        mov     dx, status_text
        mov     cx, STATUS_TEXT_LENGTH
        call    say
        mov     ax, [status]
        call    say_number
        mov     dx, intact_text
        mov     cx, INTACT_TEXT_LENGTH
        cmp     byte [broken], 0
        je      say_verdict
        mov     dx, broken_text
        mov     cx, BROKEN_TEXT_LENGTH
say_verdict:
        call    say
        ; A broken guard may have a broken chain of blocks above it: then
        ; it is left alone rather than handed back to DOS.
        cmp     byte [broken], 0
        jne     ran
        mov     ax, [guard_block]
        call    free_block
ran:
        mov     al, 0
        jmp     end_run

cannot_shrink:
        mov     dx, shrink_text
        mov     cx, SHRINK_TEXT_LENGTH
        jmp     give_up
cannot_place:
        mov     dx, place_text
        mov     cx, PLACE_TEXT_LENGTH
        jmp     give_up
cannot_run:
        mov     dx, run_text
        mov     cx, RUN_TEXT_LENGTH
give_up:
        call    say
        mov     al, 3
        jmp     end_run

; ---- the steps -------------------------------------------------------------

; Shrinks this program's block to KEEP_PARAGRAPHS (or grows it, should DOS
; have given less).
; In: ES = the PSP. Out: CF set when DOS refused. Changes AX, BX.
shrink_own_block:
        mov     ah, 4Ah
        mov     bx, KEEP_PARAGRAPHS
        int     21h
        ret

; Reads the arguments from the command tail: the number of paragraphs after
; any blanks, then the rest as it stands (its leading blank too), up to the
; CR, as the command tail of the program to run.
; Out: [paragraphs], at most FFFFh (more than any block can be, so a larger
; number fails as that one does); tail: its length byte, the text, a CR,
; then zeros up to its 128 bytes, which DOS copies whole into the program's
; PSP and into its two FCBs.
; Changes AX, BX, CX, DX, SI, DI.
read_arguments:
        mov     di, tail
        mov     cx, TAIL_BYTES
        xor     al, al
        rep     stosb
        mov     si, PSP_TAIL
        mov     cl, [PSP_TAIL_LENGTH]
        xor     ch, ch
        cmp     cx, TAIL_MOST
        jbe     .blanks
        mov     cx, TAIL_MOST
.blanks:                                ; CX: bytes left at SI
        jcxz    .number
        cmp     byte [si], ' '
        jne     .number
        inc     si
        dec     cx
        jmp     .blanks
.number:
        xor     ax, ax
        xor     bh, bh
.digit:
        jcxz    .rest
        mov     bl, [si]
        sub     bl, '0'
        cmp     bl, 9
        ja      .rest
        mov     dx, 10
        mul     dx
        jc      .too_large              ; past 16 bits
        add     ax, bx
        jnc     .next_digit
.too_large:
        mov     ax, 0FFFFh
.next_digit:
        inc     si
        dec     cx
        jmp     .digit
.rest:
        mov     [paragraphs], ax
        mov     di, tail + 1
.copy:
        jcxz    .copied
        lodsb
        cmp     al, 13
        je      .copied
        stosb
        dec     cx
        jmp     .copy
.copied:
        mov     byte [di], 13
        sub     di, tail + 1
        mov     ax, di
        mov     [tail], al
        ret

; EXEC's parameter block: the environment (0: a copy of this program's),
; then far pointers to the command tail and to the two FCBs, here both the
; tail as well.
; Out: exec_block filled. Changes AX, BX, CX, DI.
fill_exec_block:
        mov     di, exec_block
        xor     ax, ax
        stosw
        mov     bx, cs
        mov     cx, 3
.pointer:
        mov     ax, tail
        stosw
        mov     ax, bx
        stosw
        loop    .pointer
        ret

; Allocates the test's block of [paragraphs], then the guard over all the
; memory left, which must begin right past the test's block and its header.
; Out: CF clear, with [test_block], [guard_block] and [guard_words] (the
; guard's size in words, 8000h when it reaches past 64 KiB); CF set when
; either allocation fails or the guard lies elsewhere.
; Changes AX, BX, DX.
place_blocks:
        mov     ah, 48h
        mov     bx, [paragraphs]
        int     21h
        jc      .not_placed
        mov     [test_block], ax
        ; Asking for all of memory fails, and tells the largest free block.
        mov     ah, 48h
        mov     bx, 0FFFFh
        int     21h
        mov     dx, 8000h
        cmp     bx, 1000h
        jae     .guard_size
        mov     dx, bx
        shl     dx, 1
        shl     dx, 1
        shl     dx, 1
.guard_size:
        mov     [guard_words], dx
        mov     ah, 48h
        int     21h
        jc      .not_placed
        mov     [guard_block], ax
        mov     dx, [test_block]
        add     dx, [paragraphs]
        inc     dx
        cmp     ax, dx
        jne     .not_placed
        clc
        ret
.not_placed:
        stc
        ret

; Fills the guard's [guard_words] words with the pattern.
; Changes AX, CX, DI; keeps ES.
fill_guard:
        push    es
        mov     es, [guard_block]
        xor     di, di
        mov     cx, [guard_words]
        mov     ax, PATTERN
        rep     stosw
        pop     es
        ret

; Hands the block at segment AX back to DOS (a failure changes nothing for
; this program, so it is not told).
; In: AX = the block's segment. Changes AX; keeps ES.
free_block:
        push    es
        mov     es, ax
        mov     ah, 49h
        int     21h
        pop     es
        ret

; Runs C:\LSTPATHS.COM with exec_block. DOS gives back only CS:IP, so SS:SP
; is kept in this segment, where CS finds it, and put back with no
; interrupt in between; DS, ES and BP are kept on the stack.
; Out: CF set when DOS could not run it. Changes AX, BX, CX, DX, SI, DI.
run_program:
        push    bp
        push    ds
        push    es
        mov     ax, 4B00h
        mov     bx, exec_block
        mov     dx, program_name
        mov     [cs:saved_sp], sp
        mov     [cs:saved_ss], ss
        int     21h
        cli
        mov     ss, [cs:saved_ss]
        mov     sp, [cs:saved_sp]
        sti
        pop     es
        pop     ds
        pop     bp
        ret

; Out: AX = the exit code of the program that ran (AL of DOS's answer; AH,
; how it ended, is not told).
child_status:
        mov     ah, 4Dh
        int     21h
        xor     ah, ah
        ret

; Whether the guard came back whole: the signature of its header ('M', or
; 'Z' for the last block; anything else means DOS's chain was overwritten)
; and each of its words but the ones excused_words leaves to the emulator.
; Out: CF clear when whole, set when broken. Changes AX, BX, CX, DX, SI, DI;
; keeps ES.
guard_whole:
        push    es
        mov     ax, [guard_block]
        dec     ax
        mov     es, ax
        mov     al, [es:0]
        cmp     al, 'M'
        je      .header_whole
        cmp     al, 'Z'
        jne     .broken
.header_whole:
        call    program_segment
        call    excused_words
        mov     es, [guard_block]
        xor     di, di
        mov     cx, bx
        call    words_intact
        jc      .done
        mov     di, dx
        shl     di, 1                   ; 0 for 8000h, with no words to check
        mov     cx, [guard_words]
        sub     cx, dx
        call    words_intact
        jmp     .done
.broken:
        stc
.done:
        pop     es
        ret

; The segment the program ran in: in the test's block, after its copy of the
; environment, where a PSP stands (INT 20h at offset 0) whose block ends at
; the guard's header; looked for in the block's first 256 paragraphs.
; Out: AX = that segment, 0 when there is none. Changes BX, CX, DX; keeps ES.
program_segment:
        push    es
        mov     bx, [test_block]
        mov     cx, bx
        add     cx, 256
        mov     dx, [guard_block]
        cmp     cx, dx
        jbe     .limit
        mov     cx, dx
.limit:
        dec     dx                      ; the guard's header
.candidate:
        cmp     bx, cx
        jae     .none
        mov     es, bx
        cmp     word [es:0], 20CDh
        jne     .next
        cmp     [es:2], dx
        je      .found
.next:
        inc     bx
        jmp     .candidate
.none:
        xor     bx, bx
.found:
        mov     ax, bx
        pop     es
        ret

; The guard's words that are the emulator's, not the program's: DOSBox
; starts a .COM with SP = FFFEh whatever its block, writing a zero word at
; FFFEh and taking interrupt frames below it before the program can move
; its stack; seen were the 20 bytes FFECh-FFFFh of the program's segment.
; Those words are excused where they fall inside the guard, no others.
; In: AX = the program's segment, 0 for none.
; Out: BX = the first excused word of the guard, DX = the first word past
; them, both at most [guard_words] (both [guard_words] when none is
; excused). Changes AX, CL, SI.
excused_words:
        mov     bx, [guard_words]
        mov     dx, bx
        test    ax, ax
        jz      .done
        mov     si, [guard_block]
        sub     si, ax                  ; paragraphs from the program's segment
        cmp     si, 1000h
        jae     .done                   ; its FFFFh lies below the guard
        mov     cl, 3
        shl     si, cl                  ; their words, at most 7FF8h
        ; FFECh and 10000h of the program's segment as words of the guard.
        mov     ax, 8000h
        sub     ax, si
        mov     cx, 7FF6h
        sub     cx, si
        jnb     .first
        xor     cx, cx                  ; begins below the guard
.first:
        cmp     cx, bx
        jae     .done                   ; begins past the guard
        cmp     ax, dx
        jae     .last
        mov     dx, ax
.last:
        mov     bx, cx
.done:
        ret

; Whether CX words at ES:DI all hold the pattern.
; Out: CF clear when they do (or CX is 0), set when one does not.
; Changes AX, CX, DI.
words_intact:
        jcxz    .intact
        mov     ax, PATTERN
        repe    scasw
        je      .intact
        stc
        ret
.intact:
        clc
        ret

; Writes CX bytes at DX to standard output. A failed write is not told:
; standard output is where it would be told.
; In: DX, CX. Changes AX, BX.
say:
        mov     ah, 40h
        mov     bx, 1
        int     21h
        ret

; Writes AX in decimal to standard output.
; In: AX. Changes AX, BX, CX, DX, DI.
say_number:
        mov     di, number_end
        mov     bx, 10
.digit:
        xor     dx, dx
        div     bx
        add     dl, '0'
        dec     di
        mov     [di], dl
        test    ax, ax
        jnz     .digit
        mov     dx, di
        mov     cx, number_end
        sub     cx, di
        jmp     say

%include "cli/host/dos/end_run.asm"

; ---- the texts -------------------------------------------------------------

program_name    db      'C:\LSTPATHS.COM', 0
status_text     db      'status '
STATUS_TEXT_LENGTH equ  $ - status_text
intact_text     db      ', guard intact', 13, 10
INTACT_TEXT_LENGTH equ  $ - intact_text
broken_text     db      ', guard BROKEN', 13, 10
BROKEN_TEXT_LENGTH equ  $ - broken_text
shrink_text     db      'cannot shrink', 13, 10
SHRINK_TEXT_LENGTH equ  $ - shrink_text
place_text      db      'cannot place the blocks', 13, 10
PLACE_TEXT_LENGTH equ   $ - place_text
run_text        db      'cannot run C:\LSTPATHS.COM', 13, 10
RUN_TEXT_LENGTH equ     $ - run_text

image_end:

; ---- the data: past the image, in the block kept, set before it is read ---

        absolute image_end
data_start:
TAIL_BYTES      equ     128
tail            resb    TAIL_BYTES
exec_block      resw    7
paragraphs      resw    1
test_block      resw    1
guard_block     resw    1
guard_words     resw    1
status          resw    1
saved_sp        resw    1
saved_ss        resw    1
broken          resb    1
number          resb    DIGITS
number_end:
        alignb  2
                resb    STACK_BYTES
stack_top:
