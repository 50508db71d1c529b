# Whether a DOS program's code holds 8086 instructions only: its .text
# section, found in nasm's map, disassembled by ndisasm, each instruction
# held to the 8086's own (no 186 push of an immediate or shift by a count,
# no 286 or 386 instruction, operand or prefix, no near conditional jump).
# nasm's `cpu 8086` refuses them already; this checks the bytes it made.
#   cmake -DPROGRAM=prog.com -DMAP=prog.map -P only_8086_code.cmake
#   cmake -DPLANT=source.asm -DNASM=nasm -DWORK=dir -P only_8086_code.cmake
#         (assembles source.asm, which writes its map as planted.map, first)
cmake_minimum_required(VERSION 3.25)
if(PLANT)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  execute_process(COMMAND "${NASM}" -f bin -o planted.com "${PLANT}" WORKING_DIRECTORY "${WORK}"
                  COMMAND_ERROR_IS_FATAL ANY)
  set(PROGRAM "${WORK}/planted.com")
  set(MAP "${WORK}/planted.map")
endif()
find_program(NDISASM ndisasm REQUIRED)

file(STRINGS "${MAP}" text_line REGEX "progbits +\\.text$")
if(NOT text_line MATCHES "^ *([0-9A-F]+) +([0-9A-F]+) +([0-9A-F]+) +([0-9A-F]+) +progbits")
  message(FATAL_ERROR "${MAP} shows no .text section")
endif()
math(EXPR start "0x${CMAKE_MATCH_2} - 0x100")
math(EXPR length "0x${CMAKE_MATCH_4}")
math(EXPR origin "0x${CMAKE_MATCH_2}" OUTPUT_FORMAT HEXADECIMAL)
execute_process(COMMAND "${NDISASM}" -b 16 -o ${origin} -e ${start} "${PROGRAM}"
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)

set(allowed aaa aad aam aas adc add and call cbw clc cld cli cmc cmp cmpsb cmpsw cwd daa das dec div hlt
    idiv imul in inc int int3 into iret ja jae jb jbe jc jcxz je jg jge jl jle jmp jna jnae jnb jnbe jnc jne
    jng jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf lds lea les lodsb lodsw loop loope loopne
    loopnz loopz mov movsb movsw mul neg nop not or out pop popf push pushf rcl rcr ret retf rol ror sahf
    sal sar sbb scasb scasw shl shr stc std sti stosb stosw sub test wait xchg xlatb xor)
string(REPLACE "\n" ";" lines "${listing}")
set(faults "")
set(count 0)
set(at 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9A-F]+) +([0-9A-F]+) +(.*)$")
    continue()
  endif()
  set(address ${CMAKE_MATCH_1})
  set(bytes ${CMAKE_MATCH_2})
  set(instruction "${CMAKE_MATCH_3}")
  string(LENGTH "${bytes}" digits)
  math(EXPR at "${at} + ${digits} / 2")
  if(at GREATER length)
    break()   # past .text: the data that follows it
  endif()
  math(EXPR count "${count} + 1")
  # Prefixes stand before the instruction on its line.
  string(REGEX REPLACE "^((rep|repe|repne|lock|cs|ds|es|ss) )+" "" bare "${instruction}")
  string(REGEX MATCH "^([a-z0-9]+) ?(.*)$" bare "${bare}")
  set(mnemonic "${CMAKE_MATCH_1}")
  set(operands "${CMAKE_MATCH_2}")
  set(why "")
  if(NOT mnemonic IN_LIST allowed)
    set(why "not an 8086 instruction")
  elseif(operands MATCHES "(^|[^a-z])(e[a-d]x|e[sd]i|e[sb]p|fs|gs|cr[0-7]|dr[0-7])([^a-z]|$)|dword|o32|a32")
    set(why "a 386 operand")
  elseif(mnemonic MATCHES "^j" AND operands MATCHES "near")
    set(why "a near conditional jump (386)")
  elseif(mnemonic STREQUAL "push" AND NOT operands MATCHES "^(word \\[.*\\]|\\[.*\\]|[a-ds]x|[sd]i|[sb]p|[c-gs]s)$")
    set(why "a push of an immediate (186)")
  elseif(mnemonic MATCHES "^(rcl|rcr|rol|ror|sal|sar|shl|shr)$" AND NOT operands MATCHES ",(1|cl)$")
    set(why "a shift by an immediate count (186)")
  elseif(mnemonic STREQUAL "imul" AND operands MATCHES ",")
    set(why "an imul of several operands (186)")
  endif()
  if(why)
    list(APPEND faults "${address}: ${instruction}: ${why}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" shown)
  message(FATAL_ERROR "${PROGRAM} holds instructions an 8086 does not run:\n${shown}")
endif()
message(STATUS "${PROGRAM}: ${count} instructions in ${length} bytes of code, all 8086 ones")
