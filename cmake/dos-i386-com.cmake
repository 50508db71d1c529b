# Cross build of lstpaths.com, a real-mode DOS program, with Debian's 32-bit
# x86 cross g++ (g++-i686-linux-gnu, whose headers are 32-bit ones; it can be
# installed beside the other cross compilers, as g++-multilib cannot): -m16
# makes i386 code that runs in real mode (so a 386 or later is needed),
# freestanding, against the small runtime in cli/host/dos/runtime. No libc,
# libgcc or libstdc++ object is linked: theirs is protected-mode code.
# -fbuiltin undoes what -ffreestanding implies for memcpy and the like, so
# that a copy of a known size is a few moves rather than a call.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(LSTPATHS_DOS ON)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_ASM_COMPILER i686-linux-gnu-gcc)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(dos_flags "-m16 -march=i386 -ffreestanding -fbuiltin -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables -fno-stack-protector -fno-threadsafe-statics")
set(CMAKE_CXX_FLAGS_INIT "${dos_flags}")
set(CMAKE_ASM_FLAGS_INIT "-m16")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Os")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -Wl,--build-id=none")
# The DOSBox cases run the program in an emulated PC.
find_program(DOSBOX_PROGRAM dosbox)
