// The I/O floor of a run: lstpaths' own system calls with no conversion. It
// opens korvex.vdx and OUTPUT as lstpaths does (the output created, or
// emptied only when it holds bytes), reads the listing in 256 KiB reads into
// a page-aligned buffer, and writes PATH_LIST_BYTES bytes in 256 KiB writes
// from another, as the listing's bytes come in.
//   io_floor OUTPUT PATH_LIST_BYTES
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t IO_SIZE = std::size_t{1} << 18;

bool write_all(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n <= 0)
            return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: io_floor OUTPUT PATH_LIST_BYTES\n", stderr);
        return 2;
    }
    const std::uint64_t to_write = std::strtoull(argv[2], nullptr, 10);
    const int in = open("korvex.vdx", O_RDONLY | O_CLOEXEC);
    const int out = open(argv[1], O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat in_st, out_st;
    if (in < 0 || out < 0 || fstat(in, &in_st) != 0 || fstat(out, &out_st) != 0
        || (S_ISREG(out_st.st_mode) && out_st.st_size != 0 && ftruncate(out, 0) != 0))
        return 1;
    void* read_buffer = nullptr;
    void* write_buffer = nullptr;
    if (posix_memalign(&read_buffer, 4096, IO_SIZE) != 0 || posix_memalign(&write_buffer, 4096, IO_SIZE) != 0)
        return 1;
    std::memset(write_buffer, 'x', IO_SIZE);
    // The path list is written as the listing is read, a whole buffer at a
    // time, as lstpaths' writer hands over a full buffer.
    const double ratio = in_st.st_size > 0 ? static_cast<double>(to_write) / static_cast<double>(in_st.st_size) : 0;
    std::uint64_t read_in = 0, written = 0;
    for (ssize_t n; (n = read(in, read_buffer, IO_SIZE)) > 0;) {
        read_in += static_cast<std::uint64_t>(n);
        const auto owed = static_cast<std::uint64_t>(static_cast<double>(read_in) * ratio);
        for (; written + IO_SIZE <= owed && written + IO_SIZE <= to_write; written += IO_SIZE)
            if (!write_all(out, static_cast<const char*>(write_buffer), IO_SIZE))
                return 1;
    }
    if (!write_all(out, static_cast<const char*>(write_buffer), static_cast<std::size_t>(to_write - written)))
        return 1;
    return close(out) == 0 && close(in) == 0 ? 0 : 1;
}
