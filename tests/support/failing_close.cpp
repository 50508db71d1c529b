// Loaded into a run with LD_PRELOAD: every close() closes the descriptor and
// then reports EIO, as a close on a network file system may when the data it
// was still writing back is lost.
#include <cerrno>

#include <sys/syscall.h>
#include <unistd.h>

extern "C" int close(int fd)
{
    if (syscall(SYS_close, fd) != 0)
        return -1;
    errno = EIO;
    return -1;
}
