# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu): its
# programs run natively on an x86-64 host. (Debian's g++-multilib, the other
# way to -m32, cannot be installed beside its cross compilers.)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
