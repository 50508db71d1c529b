; end_run: the end of every run of lstpaths.com and of the DOS programs of
; its tests and benchmark, with its status in AL; it does not return.
; Standard output may be a file the run wrote to: it is closed here rather
; than left for DOS to close at exit, which DOS does alike but DOSBox-X does
; not survive (the emulator dies closing a written file for an ended
; program).
        cpu     8086

        section .text
end_run:
        push    ax
        mov     bx, 1                   ; standard output
        mov     ah, 3Eh
        int     21h
        pop     ax
        mov     ah, 4Ch
        int     21h
