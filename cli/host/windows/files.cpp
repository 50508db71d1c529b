// cli/host/windows/ is the Windows host (mingw-w64): files opened by their
// UTF-16 names, binary; the console API for clearing and for messages.
// Besides the four services, the name conversions (wtf8_names.hpp, exact
// both ways), the long-path form and roots of names (long_paths.hpp) and
// file_identity.hpp (telling two open files apart).
#include "cli/host/files.hpp"

#include "cli/host/equal_ignoring_ascii_case.hpp"
#include "cli/host/windows/file_identity.hpp"
#include "cli/host/windows/long_paths.hpp"
#include "cli/host/windows/wtf8_names.hpp"
#include "listing/convert_listing.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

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

// A folder opened for its identity only; INVALID_HANDLE_VALUE if it cannot be.
HANDLE open_folder(const std::string& name)
{
    try {
        return CreateFileW(name_to_open(wide_from_wtf8(name)).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    } catch (const std::bad_alloc&) {
        return INVALID_HANDLE_VALUE;
    }
}

// Whether `name` stands in the current folder under a name that matches the
// listing's ignoring ASCII case (the trailing dots and blanks that Windows
// drops from a name not counted): in a case-sensitive folder, a file made
// under it would stand in for the listing in every later run, as DOS finds it.
bool names_the_listing(const char* name, const char* listing_name)
{
    const char* last = nullptr;  // the last separator: / or \, or the : of a drive
    for (const char* c = name; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\' || (*c == ':' && c == name + 1))
            last = c;
    std::string file(last != nullptr ? last + 1 : name);
    while (!file.empty() && (file.back() == '.' || file.back() == ' '))
        file.pop_back();
    if (!equal_ignoring_ascii_case(file.c_str(), listing_name))
        return false;
    if (last == nullptr)
        return true;
    // "C:name" is in the current folder of drive C:; a name right after a
    // root (root_length) is in that root, whose separator is the folder's
    // name.
    std::string folder;
    if (*last == ':')
        folder = std::string(name, 2) + ".";
    else if (static_cast<std::size_t>(last + 1 - name) == root_length(name))
        folder = std::string(name, last + 1);
    else
        folder = std::string(name, last);
    const HANDLE there = open_folder(folder), here = open_folder(".");
    // A folder that cannot be looked at cannot take the output either.
    const bool other = known_to_be_other_files(there, here);
    if (there != INVALID_HANDLE_VALUE)
        CloseHandle(there);
    if (here != INVALID_HANDLE_VALUE)
        CloseHandle(here);
    return !other;
}

} // namespace

bool known_to_be_other_files(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x, y;
    if (a == INVALID_HANDLE_VALUE || b == INVALID_HANDLE_VALUE || GetFileInformationByHandle(a, &x) == 0
        || GetFileInformationByHandle(b, &y) == 0)
        return false;
    // The file index alone decides: wine reports one file under two volume
    // serials when it is reached through two drives (C: and Z: over the same
    // host folders), so two files on two volumes that share an index are
    // taken for one, which costs a refusal, never the listing.
    return x.nFileIndexHigh != y.nFileIndexHigh || x.nFileIndexLow != y.nFileIndexLow;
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
// which the identity check below then refuses; in a case-sensitive folder,
// the name is refused as on POSIX systems.
int open_output(const char* name, const char* listing_name, int listing_fd)
{
    try {
        if (names_the_listing(name, listing_name))
            return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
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

bool cut_file(int fd, std::uint64_t size)
{
    const HANDLE handle = handle_of(fd);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    return GetFileType(handle) == FILE_TYPE_DISK && SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) != 0
           && SetEndOfFile(handle) != 0;
}

bool close_file(int fd)
{
    return _close(fd) == 0;
}

long os_read(int fd, char* into, std::size_t capacity)
{
    return _read(fd, into, static_cast<unsigned>(std::min<std::size_t>(capacity, INT_MAX)));
}

// By WriteFile itself, whose count stands even when it fails part of the way
// (a full disk), where the C runtime's _write reports none of it: the bytes
// taken are counted as on POSIX systems, and the next write fails.
long os_write(int fd, const char* bytes, std::size_t length)
{
    DWORD taken = 0;
    const BOOL ok = WriteFile(handle_of(fd), bytes, static_cast<DWORD>(std::min<std::size_t>(length, INT_MAX)),
                              &taken, nullptr);
    return ok != 0 || taken > 0 ? static_cast<long>(taken) : -1;
}

