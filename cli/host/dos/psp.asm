; The fields of the PSP, the 256 bytes DOS puts before a program's code, that
; lstpaths.com and the DOS programs of its tests and benchmark read.
PSP_BLOCK_END   equ 2           ; word: the segment past the program's block
PSP_TAIL_LENGTH equ 80h         ; byte: the command tail's length, its CR not counted
PSP_TAIL        equ 81h         ; the text after the program's name, ended by a CR
TAIL_MOST       equ 126         ; the most DOS puts before that CR, which is then at FFh
