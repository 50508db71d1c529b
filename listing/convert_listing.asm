; convert_listing for lstpaths.com: the listing's lines, their kinds and
; dir_prefix, and the path list's lines, in 8086 code. The same format as
; convert_listing.cpp, held to it by the same conversion table and a
; differential run against the tests' model:
;
;   DOS text read    every CR dropped, LF ends a line, Ctrl-Z ends the text;
;                    a last line without an LF is taken whole, unless a
;                    failed read cut it short
;   fewer than 2     an ignored line
;   a backslash      a directory line: dir_prefix is the whole line, with a
;                    backslash added unless it ends in one
;   otherwise        a name line: dir_prefix, the name, CR LF
;
; Lines are taken whole up to line_limit bytes (CRs not counted), and
; directories up to prefix_limit; the run sizes the rooms from the memory DOS
; gave it (cli/host/dos/lstpaths.asm), so that each only grows with it. A
; longer line ends the conversion as a failed read.
;
; Included by the run. Every routine works in the program's one segment
; (CS = DS = ES = SS) with the direction flag clear, and keeps the segment
; registers and BP unless it says otherwise.
        cpu     8086

CR              equ 0Dh
LF              equ 0Ah
CTRL_Z          equ 1Ah
BACKSLASH       equ '\'
SHORTEST_NAME   equ 2

        section .bss
; The rooms, set by the run before the conversion: an offset and a size each.
read_room       resw 1
read_size       resw 1          ; bytes one read asks for
line_room       resw 1          ; a line that spans reads, copied without its CRs
line_limit      resw 1          ; the longest line taken whole
prefix_room     resw 1          ; dir_prefix, and one byte more
prefix_limit    resw 1          ; the longest dir_prefix, its added backslash included
write_room      resw 1
write_end       resw 1          ; past the write room
listing_handle  resw 1
output_handle   resw 1
; The conversion's state.
dir_prefix_length resw 1
write_at        resw 1          ; where the path list's next byte goes
read_end        resw 1          ; past the text of the read in the read room
copied_length   resw 1          ; of the line in the line room
written         resw 2          ; bytes DOS took for the output, low word first
at_end          resb 1          ; the text has ended: no more reads
copying         resb 1          ; the line under way began in an earlier read
listing_failed  resb 1          ; the listing was cut short: a failed read, a line past its room
path_list_failed resb 1         ; a write failed: nothing more goes to the output

        section .text

; convert_listing: reads the listing to its end, or to its first failure,
; and writes one path-list line for each name line.
; In:   the rooms and handles set. Out: listing_failed or path_list_failed
;       tell how it ended; the last bytes of the path list may still be in
;       the write room (flush_path_list). Keeps: the segment registers.
convert_listing:
        xor     ax, ax
        mov     [dir_prefix_length], ax
        mov     [copied_length], ax
        mov     [copying], al
        mov     ax, [write_room]
        mov     [write_at], ax
        jmp     .next_read
.text_ended:
        ; A last line without an LF is taken whole, unless a failed read cut
        ; it short.
        cmp     byte [copying], 0
        je      .done
        cmp     byte [listing_failed], 0
        jne     .done
        mov     si, [line_room]
        mov     cx, [copied_length]
        call    take_line
.done:
        ret
.next_read:
        call    fill_listing
        jcxz    .text_ended
        cmp     byte [copying], 0
        je      .lines
        ; The line under way goes on up to this read's first LF.
        mov     di, si
        mov     al, LF
        repne scasb
        je      .copied_line_ends
        mov     cx, di
        sub     cx, si
        call    copy_line_part
        jc      .done
        jmp     .next_read
.copied_line_ends:
        mov     bp, di
        mov     cx, di
        dec     cx
        sub     cx, si
        call    copy_line_part
        jc      .done
        mov     byte [copying], 0
        mov     si, [line_room]
        mov     cx, [copied_length]
        call    take_line
        jc      .done
        mov     si, bp
.lines:
        ; SI: the next line in the read room.
        mov     cx, [read_end]
        sub     cx, si
        jz      .read_done
        mov     di, si
        mov     al, LF
        repne scasb
        jne     .line_goes_on
        mov     bp, di                  ; the line after it
        dec     di
        mov     cx, di
        sub     cx, si
        cmp     cx, SHORTEST_NAME       ; shorter with its CR, shorter still without
        jb      .next_line
        cmp     byte [di-1], CR
        jne     .stray_crs
        dec     cx
.stray_crs:
        ; A CR anywhere else in the line, which is rare, is dropped too.
        mov     di, si
        mov     al, CR
        mov     bx, cx
        repne scasb
        mov     cx, bx
        jne     .take
        call    drop_crs
.take:
        call    take_line
        jc      .done
.next_line:
        mov     si, bp
        jmp     .lines
.read_done:
        jmp     .next_read
.line_goes_on:
        ; The read ends inside a line: its first part is copied, and the
        ; next read goes on with it.
        mov     word [copied_length], 0
        mov     cx, di
        sub     cx, si
        call    copy_line_part
        jc      .done
        mov     byte [copying], 1
        jmp     .next_read

; fill_listing: the next read of the listing into the read room, up to its
; first Ctrl-Z, which ends the text.
; Out:  SI = the read room; CX = the bytes of text it now holds, 0 once the
;       text has ended (then listing_failed tells whether a read failed);
;       read_end = SI + CX. Destroys AX, BX, DX, DI.
fill_listing:
        mov     si, [read_room]
        xor     cx, cx
        cmp     byte [at_end], 0
        jne     .ended
        mov     ah, 3Fh
        mov     bx, [listing_handle]
        mov     cx, [read_size]
        mov     dx, si
        int     21h
        jc      .failed
        mov     cx, ax
        jcxz    .end_of_file
        mov     di, si
        mov     al, CTRL_Z
        mov     bx, cx
        repne scasb
        mov     cx, bx
        jne     .text
        mov     byte [at_end], 1
        dec     di
        mov     cx, di
        sub     cx, si
.text:
        mov     ax, si
        add     ax, cx
        mov     [read_end], ax
        ret
.failed:
        mov     byte [listing_failed], 1
        xor     cx, cx
.end_of_file:
        mov     byte [at_end], 1
.ended:
        ret

; copy_line_part: appends bytes to the line in the line room, without their
; CRs.
; In:   SI = the bytes, CX = their count. Out: CF set (and listing_failed)
;       when the line passes line_limit. Destroys AX, CX, DX, SI, DI.
copy_line_part:
        mov     di, [line_room]
        mov     dx, di
        add     dx, [line_limit]
        add     di, [copied_length]
        jcxz    .copied
.next:
        lodsb
        cmp     al, CR
        je      .skip
        cmp     di, dx
        jae     take_line.too_long
        stosb
.skip:
        loop    .next
.copied:
        sub     di, [line_room]
        mov     [copied_length], di
        clc
        ret

; drop_crs: takes the CRs out of a line in place.
; In:   SI = the line, CX = its length. Out: CX = its length without them.
;       Keeps SI. Destroys AX, DI.
drop_crs:
        push    si
        mov     di, si
.next:
        lodsb
        cmp     al, CR
        je      .skip
        stosb
.skip:
        loop    .next
        pop     si
        mov     cx, di
        sub     cx, si
        ret

; take_line: one line of the listing, by its kind.
; In:   SI = its text, CX = its length, without CRs or line end.
; Out:  CF set when the conversion stops: the line or its dir_prefix passes
;       its room (listing_failed), or a write failed (path_list_failed).
;       Destroys AX, BX, CX, DX, SI, DI.
take_line:
        cmp     cx, SHORTEST_NAME
        jb      .ignored
        cmp     cx, [line_limit]
        ja      .too_long
        mov     di, si
        mov     al, BACKSLASH
        mov     bx, cx
        repne scasb
        mov     cx, bx
        je      set_dir_prefix
        jmp     write_path_line
.ignored:
        clc
        ret
.too_long:
        mov     byte [listing_failed], 1
        stc
        ret

; set_dir_prefix: a directory line becomes dir_prefix whole, with a
; backslash added unless it ends in one.
; In:   SI = its text, CX = its length (2 or more). Out: CF set (and
;       listing_failed) when dir_prefix would pass prefix_limit.
;       Destroys BX, CX, DX, SI, DI.
set_dir_prefix:
        mov     bx, si
        add     bx, cx
        mov     dx, cx
        cmp     byte [bx-1], BACKSLASH
        je      .ends_in_backslash
        inc     dx
.ends_in_backslash:
        cmp     dx, [prefix_limit]
        ja      take_line.too_long
        mov     [dir_prefix_length], dx
        mov     di, [prefix_room]
        rep movsb
        ; The room has a byte past prefix_limit for this store.
        mov     byte [di], BACKSLASH
        clc
        ret

; write_path_line: dir_prefix, the name and CR LF into the path list. A line
; that fits in the write room's free part is moved there at once (words,
; then the odd byte); others go through put_bytes, a write room at a time.
; In:   SI = the name, CX = its length. Out: CF set when a write failed.
;       Destroys AX, BX, CX, DX, SI, DI.
write_path_line:
        mov     di, [write_at]
        mov     ax, [write_end]
        sub     ax, di
        mov     dx, [dir_prefix_length]
        mov     bx, dx
        add     bx, cx
        add     bx, 2
        cmp     bx, ax
        ja      .in_parts
        mov     bx, si
        mov     si, [prefix_room]
        xchg    cx, dx
        shr     cx, 1
        rep movsw
        adc     cx, cx
        rep movsb
        mov     si, bx
        mov     cx, dx
        shr     cx, 1
        rep movsw
        adc     cx, cx
        rep movsb
        mov     ax, CR | LF << 8
        stosw
        mov     [write_at], di
        clc
        ret
.in_parts:
        push    cx
        push    si
        mov     si, [prefix_room]
        mov     cx, dx
        call    put_bytes
        pop     si
        pop     cx
        jc      .failed
        call    put_bytes
        jc      .failed
        mov     si, line_end
        mov     cx, 2
        jmp     put_bytes
.failed:
        ret

; put_bytes: bytes into the path list, the write room written out each time
; it is full.
; In:   SI = the bytes, CX = their count. Out: CF set when a write failed.
;       Destroys AX, BX, CX, DX, SI, DI.
put_bytes:
        jcxz    .done
        mov     di, [write_at]
        mov     ax, [write_end]
        sub     ax, di
        jnz     .room
        push    cx
        call    flush_path_list
        pop     cx
        jc      .failed
        jmp     put_bytes
.room:
        cmp     ax, cx
        jbe     .part
        mov     ax, cx
.part:
        sub     cx, ax
        xchg    ax, cx
        rep movsb
        mov     [write_at], di
        mov     cx, ax
        jmp     put_bytes
.done:
        clc
.failed:
        ret

; flush_path_list: writes the write room's bytes to the output. DOS's short
; count (a full disk) fails the write as its error does; either way nothing
; more is written after it.
; Out:  CF set when the write failed or one had failed before
;       (path_list_failed); the write room empty. Destroys AX, BX, CX, DX.
flush_path_list:
        mov     dx, [write_room]
        mov     cx, [write_at]
        mov     [write_at], dx
        sub     cx, dx
        cmp     byte [path_list_failed], 0
        jne     .failed
        jcxz    .done
        mov     ah, 40h
        mov     bx, [output_handle]
        int     21h
        jc      .failed
        add     [written], ax
        adc     word [written+2], 0
        cmp     ax, cx
        jne     .failed
.done:
        clc
        ret
.failed:
        mov     byte [path_list_failed], 1
        stc
        ret

        section .data
line_end        db CR, LF
