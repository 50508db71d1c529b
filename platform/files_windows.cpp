#include "platform/files.hpp"

#include "platform/windows_text.hpp"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

bool file_identity(int fd, BY_HANDLE_FILE_INFORMATION& info)
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info) != 0;
}

} // namespace

// The file system's own rules find the listing in any letter case.
int open_listing(const char* name, std::string& opened_name)
{
    opened_name = name;
    int fd = _wopen(wide_from_utf8(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 st;
    if (fd >= 0 && (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0)) {
        _close(fd);
        return -1;
    }
    return fd;
}

int open_output(const char* name, int listing_fd)
{
    // Opened without _O_TRUNC: only once it is known not to be the listing
    // is it emptied.
    int fd = _wopen(wide_from_utf8(name).c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return -1;
    BY_HANDLE_FILE_INFORMATION out, in;
    bool ok = true;
    if (file_identity(fd, out) && file_identity(listing_fd, in))
        ok = !(out.dwVolumeSerialNumber == in.dwVolumeSerialNumber
               && out.nFileIndexHigh == in.nFileIndexHigh && out.nFileIndexLow == in.nFileIndexLow);
    // Devices (NUL, CON) have nothing to empty.
    if (ok && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK)
        ok = _chsize_s(fd, 0) == 0;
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
