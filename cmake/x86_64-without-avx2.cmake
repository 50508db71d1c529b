# The x86-64 build run as on a processor without AVX2: qemu-x86_64 emulating
# a Nehalem (SSE4.2, no AVX), so that the tests take the way of finding lines
# such a processor picks.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-x86_64 -cpu Nehalem)
