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

// A folder opened to find names in, needing no permission of its own.
#if defined(O_PATH)
constexpr int FOLDER_ONLY = O_PATH | O_DIRECTORY;
#elif defined(O_SEARCH)
constexpr int FOLDER_ONLY = O_SEARCH | O_DIRECTORY;
#else
constexpr int FOLDER_ONLY = O_RDONLY | O_DIRECTORY;
#endif

void close_folder(int folder)
{
    if (folder != AT_FDCWD)
        close(folder);
}

// Whether an open folder is the current one; a folder that cannot be looked
// at is taken for it, as it cannot be told apart.
bool is_the_current_folder(int folder)
{
    struct stat there, here;
    return folder == AT_FDCWD || fstat(folder, &there) != 0 || stat(".", &here) != 0 || same_file(there, here);
}

// Whether opening `name` for writing reaches, in the current folder, a name
// that matches the listing's ignoring case: the name itself, or where it is
// a symlink, any name on its chain of links, the last of which a dangling
// link makes. DOS would open the listing by such a name, and a file made
// under it would be read as the listing by every later run. Each link is
// followed from the folder it stands in, held open, as the kernel follows
// it: no name is ever put together, so a chain is followed as far as the
// kernel's own. True as well when the chain cannot be followed: opening it
// fails too. The caller has seen the kernel reach the chain's end (a file,
// or nothing there), so it ends within the kernel's own limit.
bool leads_to_a_listing_name(const char* name, const char* listing_name)
{
    // On the stack, as memory may have run out: the name, then each target
    // in turn. A name the kernel takes is shorter than PATH_MAX, and so is a
    // link's target: one that fills the buffer is taken as cut short.
    char names[2][PATH_MAX];
    const std::size_t length = std::strlen(name);
    if (length >= PATH_MAX)
        return true;
    std::memcpy(names[0], name, length + 1);
    int folder = AT_FDCWD;
    bool reaches = true;
    // Linux follows 40 links in one name (MAXSYMLINKS); kept here too, should
    // the links change while they are followed.
    for (int links = 0; links <= 40; ++links) {
        char* part = names[links % 2];
        const char* last = part;
        if (char* slash = std::strrchr(part, '/')) {
            // The folder part, walked as the kernel walks it: from the root,
            // or from the folder the link stands in.
            const char* folder_name = "/";
            if (slash != part) {
                *slash = '\0';
                folder_name = part;
            }
            last = slash + 1;
            const int opened = openat(folder, folder_name, FOLDER_ONLY | O_CLOEXEC);
            if (opened < 0)
                break;
            close_folder(folder);
            folder = opened;
        }
        if (equal_ignoring_ascii_case(last, listing_name) && is_the_current_folder(folder))
            break;
        struct stat st;
        if (fstatat(folder, last, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
            reaches = false;
            break;
        }
        char* target = names[(links + 1) % 2];
        const ssize_t n = readlinkat(folder, last, target, PATH_MAX);
        if (n <= 0 || n >= PATH_MAX)
            break;
        target[n] = '\0';
    }
    close_folder(folder);
    return reaches;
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
    // Where the kernel reaches no file and it is not simply missing (a loop
    // of links, a name too long, no permission), no file can be opened or
    // made either; otherwise the chain of links it followed has an end.
    struct stat reached;
    if (stat(name, &reached) != 0 && errno != ENOENT)
        return -1;
    if (leads_to_a_listing_name(name, listing_name))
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

bool cut_file(int fd, std::uint64_t size)
{
    for (;;) {
        if (ftruncate(fd, static_cast<off_t>(size)) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool close_file(int fd)
{
    return close(fd) == 0 || errno == EINTR;
}

