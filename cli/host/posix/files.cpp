#include "cli/host/files.hpp"

#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/writer.hpp"

#include <cerrno>
#include <cstring>
#include <string>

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

// A folder can never be read as a listing, so it neither counts as one nor
// hides one under another letter case.
bool is_readable_kind(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
}

// Stores the name under which the listing stands in the current folder in
// `found`; false if there is none.
bool find_listing(const char* name, char* found)
{
    if (is_readable_kind(name)) {
        std::strcpy(found, name);
        return true;
    }
    bool any = false;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return false;
    while (const dirent* entry = readdir(dir)) {
        if (equal_ignoring_ascii_case(entry->d_name, name) && (!any || std::strcmp(entry->d_name, found) < 0)
            && is_readable_kind(entry->d_name)) {
            std::strcpy(found, entry->d_name);
            any = true;
        }
    }
    closedir(dir);
    return any;
}

int open_retrying(const char* name, int flags, mode_t mode = 0)
{
    for (;;) {
        const int fd = ::open(name, flags | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` stands in the current folder under a name that matches the
// listing's ignoring case: DOS would open the listing by it, and a file made
// under it would be read as the listing by every later run.
bool names_the_listing(const char* name, const char* listing_name)
{
    const char* slash = std::strrchr(name, '/');
    if (!equal_ignoring_ascii_case(slash ? slash + 1 : name, listing_name))
        return false;
    if (slash == nullptr)
        return true;
    std::string folder(name, slash == name ? 1 : static_cast<std::size_t>(slash - name));
    struct stat there, here;
    // A folder that cannot be looked at cannot take the output either.
    return stat(folder.c_str(), &there) != 0 || stat(".", &here) != 0 || same_file(there, here);
}

} // namespace

long os_read(int fd, char* into, std::size_t capacity)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, capacity);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

long os_write(int fd, const char* bytes, std::size_t length)
{
    for (;;) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

int open_listing(const char* name, char* opened_name)
{
    if (!find_listing(name, opened_name))
        return -1;
    const int fd = open_retrying(opened_name, O_RDONLY);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

int open_output(const char* name, const char* listing_name, int listing_fd)
{
    if (names_the_listing(name, listing_name))
        return -1;
    // Opened without O_TRUNC: only once it is known not to be the listing is
    // it emptied.
    const int fd = open_retrying(name, O_WRONLY | O_CREAT, 0666);
    if (fd < 0)
        return -1;
    struct stat out, in;
    bool ok = fstat(fd, &out) == 0 && fstat(listing_fd, &in) == 0 && !same_file(out, in);
    // Devices and pipes (/dev/null, a FIFO) have nothing to empty, nor has a
    // file just made. Truncating an empty file is not free: on ext4 it marks
    // the file so that close() writes all of its new data back at once.
    if (ok && S_ISREG(out.st_mode) && out.st_size != 0)
        ok = ftruncate(fd, 0) == 0;
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

bool close_file(int fd)
{
    return close(fd) == 0 || errno == EINTR;
}


stream_sizes host_stream_sizes()
{
    return {DOS_TEXT_READ_SIZE, DOS_TEXT_WRITE_SIZE, DOS_TEXT_LINE_LIMIT};
}
