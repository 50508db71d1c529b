; The 8086 code check's own test: a program with 186 instructions in it,
; which the check must refuse.
        cpu     186
        org     100h
        [map all planted.map]
        mov     ax, 1234h
        shl     ax, 4
        push    5
        mov     ax, 4C00h
        int     21h
