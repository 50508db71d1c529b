/*
 * Opens the two files of a run as POSIX descriptors. The listing's name is resolved first, by
 * direct lookup and then by a scan of the current folder, and what gets opened under that name is
 * checked not to be a folder. The output is opened with its contents kept, compared with the
 * listing's descriptor and only then emptied, so the listing has to be open before the output is.
 */
#include "platform/files.hpp"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool equal_ignoring_ascii_case(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

// The name under which the listing stands in the current folder, or "" if none.
std::string find_listing(const char* name)
{
    struct stat st;
    if (stat(name, &st) == 0)
        return name;
    std::string found;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return found;
    // readdir returns entries in no set order, so the smallest match so far is kept: KORVEX.VDX
    // wins over Korvex.vdx, since 'O' (0x4F) sorts before 'o' (0x6F).
    while (const dirent* entry = readdir(dir)) {
        if (equal_ignoring_ascii_case(entry->d_name, name)
            && (found.empty() || std::strcmp(entry->d_name, found.c_str()) < 0))
            found = entry->d_name;
    }
    closedir(dir);
    return found;
}

int open_retrying(const char* name, int flags, mode_t mode = 0)
{
    for (;;) {
        int fd = ::open(name, flags | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

} // namespace

int open_listing(const char* name, std::string& opened_name)
{
    opened_name = find_listing(name);
    if (opened_name.empty())
        return -1;
    int fd = open_retrying(opened_name.c_str(), O_RDONLY);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

int open_output(const char* name, int listing_fd)
{
    // Opened without O_TRUNC: only once it is known not to be the listing is
    // it emptied.
    int fd = open_retrying(name, O_WRONLY | O_CREAT, 0666);
    if (fd < 0)
        return -1;
    struct stat out, in;
    // Device and inode together identify a file, so hard and symbolic links to the listing match
    // too. If either fstat fails, the output is refused.
    bool ok = fstat(fd, &out) == 0 && fstat(listing_fd, &in) == 0
              && !(out.st_dev == in.st_dev && out.st_ino == in.st_ino);
    // Devices and pipes (/dev/null, a FIFO) have nothing to empty.
    if (ok && S_ISREG(out.st_mode))
        ok = ftruncate(fd, 0) == 0;
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

bool close_file(int fd)
{
    // On Linux the descriptor is already released when close reports EINTR, so a second close
    // could hit a reused number.
    return close(fd) == 0 || errno == EINTR;
}
