; The files of lstpaths.com: the listing opened by its name (DOS's own names
; are blind to case), the output opened only where it cannot be the listing,
; and the output's end: what reached the disk checked, and cut back to its
; last whole line after a failed write.
        cpu     8086

READ_ONLY       equ 01h         ; a file attribute
IS_DEVICE       equ 80h         ; in a handle's device information
CANONICAL_ROOM  equ 128         ; a canonical name (int 21h AH=60h)

        section .bss
listing_stamp   resw 4
output_stamp    resw 4

        section .text

; open_listing: opens the listing for reading.
; Out:  CF set when it cannot be opened; else listing_handle.
;       Destroys AX, DX.
open_listing:
        mov     dx, LISTING_FILE_NAME
        mov     ax, 3D00h               ; open, read only
        int     21h
        mov     [listing_handle], ax
        ret

; open_output: creates the output, or empties it. Creating empties it, so
; every refusal comes first: a name with a wildcard, which DOS cannot hold
; (DOSBox would make a host file of it); the listing by DOS's canonical
; names, which fold case, paths and drive letters alike, or under another
; name (may_be_the_listing); and a read-only file, which DOS refuses to
; create over (DOSBox ignores the attribute on a disk image). The canonical
; names go into the write room, which is not in use yet.
; Out:  CF set when the output is refused or cannot be created; else
;       output_handle and output_is_device. Destroys AX, BX, CX, DX, SI, DI.
open_output:
        mov     di, [output_name]
.wildcards:
        mov     al, [di]
        inc     di
        cmp     al, '*'
        je      .refused
        cmp     al, '?'
        je      .refused
        test    al, al
        jnz     .wildcards
        mov     si, [output_name]
        mov     di, [write_room]
        mov     ah, 60h
        int     21h
        jc      .refused
        mov     si, LISTING_FILE_NAME
        mov     di, [write_room]
        add     di, CANONICAL_ROOM
        mov     ah, 60h
        int     21h
        jc      .refused
        mov     si, [write_room]
        mov     di, si
        add     di, CANONICAL_ROOM
.same_name:
        lodsb
        scasb
        jne     .other_name
        test    al, al
        jnz     .same_name
        jmp     .refused
.other_name:
        mov     dx, [output_name]
        mov     ax, 4300h               ; its attributes, where it exists
        int     21h
        jc      .create
        test    cl, READ_ONLY
        jnz     .refused
        call    may_be_the_listing
        jc      .refused
.create:
        mov     dx, [output_name]
        xor     cx, cx
        mov     ah, 3Ch
        int     21h
        jc      .refused
        mov     [output_handle], ax
        ; A device (NUL, CON) has no size on disk to check, nor to cut.
        mov     bx, ax
        mov     ax, 4400h
        int     21h
        jc      .opened
        and     dl, IS_DEVICE
        mov     [output_is_device], dl
.opened:
        clc
        ret
.refused:
        stc
        ret

; may_be_the_listing: whether the existing file output_name may be the open
; listing under another name. DOS has no file identity a program can read on
; every system and emulator (a second drive on the same folder, SUBST, a
; network share, a host's link under DOSBox all give other canonical
; names), so a file that is not a device and holds the listing's bytes under
; its size, date and time is taken for it: a byte-identical copy with the
; same date and time is refused with it. Where the two cannot be compared,
; it may be. The listing is read from its start again afterwards.
; Out:  CF set when it may be the listing. Destroys AX, BX, CX, DX, SI, DI.
may_be_the_listing:
        mov     dx, [output_name]
        mov     ax, 3D00h
        int     21h
        jc      .done                   ; a folder: creating it fails anyway
        mov     si, ax
        mov     bx, ax
        mov     ax, 4400h
        int     21h
        jc      .close
        test    dl, IS_DEVICE
        jnz     .close                  ; CF clear: a device is no listing
        mov     bx, [listing_handle]
        mov     di, listing_stamp
        call    stamp_of
        jc      .close
        mov     bx, si
        mov     di, output_stamp
        call    stamp_of
        jc      .close
        push    si
        mov     si, listing_stamp
        mov     di, output_stamp
        mov     cx, 4
        repe cmpsw
        pop     si
        clc
        jne     .close
        mov     bx, [listing_handle]
        call    same_bytes
.close:
        pushf
        mov     bx, si
        mov     ah, 3Eh
        int     21h
        popf
        jc      .done
        ; A listing that cannot be read from its start again cannot be
        ; converted.
        mov     bx, [listing_handle]
        call    rewind
.done:
        ret

; stamp_of: a file's size, date and time.
; In:   BX = its handle, DI = four words for them: the size's low and high
;       words, the date, the time. Out: CF set when DOS cannot tell them.
;       Destroys AX, CX, DX.
stamp_of:
        mov     ax, 5700h
        int     21h
        jc      .done
        mov     [di+4], dx
        mov     [di+6], cx
        mov     ax, 4202h
        xor     cx, cx
        xor     dx, dx
        int     21h
        mov     [di], ax
        mov     [di+2], dx
.done:
        ret

; rewind: a file's position back to its start.
; In:   BX = its handle. Out: CF set when it cannot be moved. Destroys AX,
;       CX, DX.
rewind:
        mov     ax, 4200h
        xor     cx, cx
        xor     dx, dx
        int     21h
        ret

; same_bytes: whether two files hold the same bytes from their start, read
; in two halves of the read room.
; In:   BX = the listing's handle, SI = the other's. Out: CF set when they
;       are the same or cannot be compared. Keeps SI. Destroys AX, BX, CX,
;       DX, DI.
same_bytes:
        call    rewind
        jc      .done
        push    bx
        mov     bx, si
        call    rewind
        pop     bx
        jc      .done
.next:
        mov     dx, [read_room]
        mov     cx, READ_LEAST / 2
        mov     ah, 3Fh
        int     21h
        jc      .done
        mov     cx, ax
        push    bx
        mov     bx, si
        add     dx, READ_LEAST / 2
        mov     ah, 3Fh
        int     21h
        pop     bx
        jc      .done
        cmp     ax, cx
        jne     .other
        jcxz    .same
        push    si
        mov     si, [read_room]
        mov     di, si
        add     di, READ_LEAST / 2
        repe cmpsb
        pop     si
        je      .next
.other:
        clc
        ret
.same:
        stc
.done:
        ret

; close_output: the output's end. On a host's folder under DOSBox a full
; disk is not reported: every write gives its whole count while the file
; ends where the room ran out, so its size (a seek to its end, once the last
; write is made) is held against the bytes written, and a shortfall fails
; the writes too. After a failed write the output is cut back to its last
; whole line: it never ends in part of a path.
; Out:  path_list_failed set when a write, the check or the close failed.
;       Destroys AX, BX, CX, DX, SI, DI.
close_output:
        cmp     byte [output_is_device], 0
        jne     .close
        mov     bx, [output_handle]
        mov     ax, 4202h
        xor     cx, cx
        xor     dx, dx
        int     21h
        jc      .short
        cmp     ax, [written]
        jne     .short
        cmp     dx, [written+2]
        je      .checked
.short:
        mov     byte [path_list_failed], 1
.checked:
        cmp     byte [path_list_failed], 0
        je      .close
        call    cut_to_whole_lines
.close:
        mov     bx, [output_handle]
        mov     ah, 3Eh
        int     21h
        jnc     .closed
        mov     byte [path_list_failed], 1
.closed:
        ret

; cut_to_whole_lines: cuts the output back to just after its last LF (to
; nothing when it holds none), looking back from its end a read room at a
; time. A cut that fails leaves it as it is: the run fails either way.
; Destroys AX, BX, CX, DX, SI, DI.
cut_to_whole_lines:
        mov     bx, [output_handle]
        mov     ax, 4202h
        xor     cx, cx
        xor     dx, dx
        int     21h
        jc      .done
        mov     si, dx                  ; SI:AX the bytes before the part looked at
.back:
        mov     cx, [read_size]
        test    si, si
        jnz     .part_sized
        cmp     ax, cx
        jae     .part_sized
        mov     cx, ax
        jcxz    .cut                    ; at the start: no LF at all
.part_sized:
        sub     ax, cx
        sbb     si, 0
        push    ax
        push    cx
        mov     dx, ax
        mov     cx, si
        mov     ax, 4200h
        int     21h
        pop     cx
        jc      .failed
        mov     dx, [read_room]
        mov     ah, 3Fh
        int     21h
        jc      .failed
        cmp     ax, cx
        jne     .failed
        mov     di, dx
        add     di, cx
        dec     di
        mov     al, LF
        std
        repne scasb
        cld
        pop     ax
        jne     .back
        ; The LF is at DI + 1: the cut goes after it.
        add     di, 2
        sub     di, [read_room]
        add     ax, di
        adc     si, 0
.cut:
        mov     dx, ax
        mov     cx, si
        mov     ax, 4200h
        int     21h
        jc      .done
        xor     cx, cx                  ; a write of nothing ends the file there
        mov     ah, 40h
        int     21h
.done:
        ret
.failed:
        pop     ax
        ret
