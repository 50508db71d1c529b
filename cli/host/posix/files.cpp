// cli/host/posix/ is Linux, the BSDs, macOS: open, read and write, the
// listing found by a case-blind search of the current folder, ESC [H ESC [2J
// on a terminal, and SIGPIPE and SIGXFSZ ignored so that failed writes come
// back as values.
#include "cli/host/files.hpp"

#include "cli/host/equal_ignoring_ascii_case.hpp"

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder can never be read as a listing, so it neither counts as one nor
// hides one under another letter case.
bool is_readable_kind(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
}

enum class lookup { found, none, no_memory };

// Stores the name under which the listing stands in the current folder in
// `found`.
lookup find_listing(const char* name, char* found)
{
    if (is_readable_kind(name)) {
        std::strcpy(found, name);
        return lookup::found;
    }
    bool any = false;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return errno == ENOMEM ? lookup::no_memory : lookup::none;
    while (const dirent* entry = readdir(dir)) {
        if (equal_ignoring_ascii_case(entry->d_name, name) && (!any || std::strcmp(entry->d_name, found) < 0)
            && is_readable_kind(entry->d_name)) {
            std::strcpy(found, entry->d_name);
            any = true;
        }
    }
    closedir(dir);
    return any ? lookup::found : lookup::none;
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
    // On the stack, as memory may have run out; a folder name longer than
    // the system takes could not hold the output either.
    char folder[PATH_MAX];
    const std::size_t length = slash == name ? 1 : static_cast<std::size_t>(slash - name);
    if (length >= sizeof folder)
        return true;
    std::memcpy(folder, name, length);
    folder[length] = '\0';
    struct stat there, here;
    // A folder that cannot be looked at cannot take the output either.
    return stat(folder, &there) != 0 || stat(".", &here) != 0 || same_file(there, here);
}

// The name that opening `name` reaches: `name` itself, or where it is a
// symlink, the end of its chain of links, which a dangling link makes when it
// is opened for creating. False when the chain cannot be followed (a loop,
// a name too long): opening it would fail as well.
bool resolve_links(const char* name, char (&resolved)[PATH_MAX])
{
    if (std::strlen(name) >= sizeof resolved)
        return false;
    std::strcpy(resolved, name);
    // Linux follows 40 links in one name (MAXSYMLINKS), and fails on the 41st.
    for (int links = 0;; ++links) {
        struct stat st;
        if (lstat(resolved, &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (links == 40)
            return false;
        char target[PATH_MAX];
        const ssize_t n = readlink(resolved, target, sizeof target - 1);
        if (n <= 0)
            return false;
        target[n] = '\0';
        // A relative target is taken from the link's own folder.
        const char* slash = std::strrchr(resolved, '/');
        const std::size_t folder = target[0] == '/' || slash == nullptr
                                       ? 0 : static_cast<std::size_t>(slash - resolved) + 1;
        if (folder + static_cast<std::size_t>(n) >= sizeof resolved)
            return false;
        std::memcpy(resolved + folder, target, static_cast<std::size_t>(n) + 1);
    }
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
    switch (find_listing(name, opened_name)) {
    case lookup::no_memory:
        return NO_MEMORY_FOR_THE_LISTING;
    case lookup::none:
        return -1;
    case lookup::found:
        break;
    }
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
    char resolved[PATH_MAX];
    if (names_the_listing(name, listing_name) || !resolve_links(name, resolved)
        || names_the_listing(resolved, listing_name))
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

