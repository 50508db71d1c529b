#include "cli/host/files.hpp"

#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/writer.hpp"
#include "cli/host/windows/file_identity.hpp"
#include "cli/host/windows/wtf8_names.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

HANDLE handle_of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Opens a WTF-8 name by exactly its UTF-16 form. The wide name needs memory;
// without it the open fails like any other, rather than ending the run.
int open_wide(const char* name, int flags)
{
    try {
        return _wopen(name_to_open(wide_from_wtf8(name)).c_str(), flags, _S_IREAD | _S_IWRITE);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
}

} // namespace

bool known_to_be_other_files(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x, y;
    if (a == INVALID_HANDLE_VALUE || b == INVALID_HANDLE_VALUE || GetFileInformationByHandle(a, &x) == 0
        || GetFileInformationByHandle(b, &y) == 0)
        return false;
    return !(x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh
             && x.nFileIndexLow == y.nFileIndexLow);
}

// The file system's own rules find the listing in any letter case.
int open_listing(const char* name, char* opened_name)
{
    std::strcpy(opened_name, name);
    const int fd = open_wide(name, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 st;
    if (fd >= 0 && (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0)) {
        _close(fd);
        return -1;
    }
    return fd;
}

// The file system takes a name in another letter case for the listing itself,
// which the identity check below then refuses.
int open_output(const char* name, const char*, int listing_fd)
{
    // An existing file is opened without being created or emptied, so that a
    // refusal leaves it as it was.
    int fd = open_wide(name, _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        if (errno != ENOENT)
            return -1;
        // A file made now cannot be the listing, which is open already; made
        // only if it is still not there, so nothing is ever refused after it
        // was created.
        return open_wide(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT);
    }
    // A device or pipe (NUL, CON) is not the listing and has nothing to
    // empty. A disk file is emptied only once it is known to be another file
    // than the listing.
    bool ok = true;
    if (GetFileType(handle_of(fd)) == FILE_TYPE_DISK) {
        LARGE_INTEGER size;
        ok = known_to_be_other_files(handle_of(fd), handle_of(listing_fd))
             && GetFileSizeEx(handle_of(fd), &size) != 0 && (size.QuadPart == 0 || _chsize_s(fd, 0) == 0);
    }
    if (!ok) {
        _close(fd);
        return -1;
    }
    return fd;
}

bool close_file(int fd)
{
    return _close(fd) == 0;
}

long os_read(int fd, char* into, std::size_t capacity)
{
    return _read(fd, into, static_cast<unsigned>(std::min<std::size_t>(capacity, INT_MAX)));
}

long os_write(int fd, const char* bytes, std::size_t length)
{
    return _write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(length, INT_MAX)));
}


stream_sizes host_stream_sizes()
{
    return {DOS_TEXT_READ_SIZE, DOS_TEXT_WRITE_SIZE, DOS_TEXT_LINE_LIMIT};
}
