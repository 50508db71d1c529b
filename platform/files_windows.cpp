#include "platform/files.hpp"

#include "platform/dos_text_reader.hpp"
#include "platform/dos_text_writer.hpp"
#include "platform/windows_text.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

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

int fd_of(void* context)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(context));
}

long read_file(void* context, char* into, std::size_t capacity)
{
    return _read(fd_of(context), into, static_cast<unsigned>(std::min<std::size_t>(capacity, INT_MAX)));
}

long write_file(void* context, const char* bytes, std::size_t length)
{
    return _write(fd_of(context), bytes, static_cast<unsigned>(std::min<std::size_t>(length, INT_MAX)));
}

} // namespace

// The file system's own rules find the listing in any letter case.
int open_listing(const char* name, std::string& opened_name)
{
    opened_name = name;
    const int fd = _wopen(wide_from_wtf8(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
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
    // Opened without _O_TRUNC: only once it is known not to be the listing
    // is it emptied.
    const int fd = _wopen(name_to_open(wide_from_wtf8(name)).c_str(),
                          _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return -1;
    // Without both identities there is no telling the output from the
    // listing, and emptying the listing would lose it: refused.
    BY_HANDLE_FILE_INFORMATION out, in;
    bool ok = file_identity(fd, out) && file_identity(listing_fd, in)
              && !(out.dwVolumeSerialNumber == in.dwVolumeSerialNumber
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

byte_source file_source(int fd)
{
    return {read_file, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd))};
}

byte_sink file_sink(int fd)
{
    return {write_file, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd))};
}

stream_sizes host_stream_sizes()
{
    return {DOS_TEXT_READ_SIZE, DOS_TEXT_WRITE_SIZE, DOS_TEXT_LINE_LIMIT};
}
