#include "cli/host/files.hpp"

#include "cli/host/dos/dos_calls.hpp"
#include "cli/host/dos/runtime/heap.hpp"
#include "listing/convert_listing.hpp"

#include <cstdint>
#include <cstring>

namespace {

// The largest count one read or write takes.
constexpr std::uint16_t MOST_AT_ONCE = 0x8000;

constexpr std::uint16_t READ_ONLY = 0x01;  // a file attribute
constexpr std::uint16_t IS_DEVICE = 0x80;  // in a handle's device information

// DOS's canonical name of a file (int 21h, AH=60h): full, upper case, with
// the drive letter. False if DOS rejects the name.
bool canonical_name(const char* name, char (&canonical)[128])
{
    return !dos_call({0x6000, 0, 0, 0, offset_of(name), offset_of(canonical), false}).carry;
}

std::uint16_t handle(int fd)
{
    return static_cast<std::uint16_t>(fd);
}

// Moves a file's position to `offset` from `origin` (0 the start, 2 the end):
// the position afterwards, or -1.
long seek(int fd, int origin, std::uint32_t offset)
{
    const dos_registers r =
        dos_call({static_cast<std::uint16_t>(0x4200 | origin), handle(fd), static_cast<std::uint16_t>(offset >> 16),
                  static_cast<std::uint16_t>(offset), 0, 0, false});
    return r.carry ? -1 : static_cast<long>(std::uint32_t{r.dx} << 16 | r.ax);
}

// A file's size, date and time (int 21h AX=5700h), each -1 where DOS cannot
// tell them.
struct file_stamp {
    long size, date_and_time;
    bool operator==(const file_stamp& other) const
    {
        return size == other.size && date_and_time == other.date_and_time;
    }
};

file_stamp stamp_of(int fd)
{
    const dos_registers r = dos_call({0x5700, handle(fd), 0, 0, 0, 0, false});
    const long size = seek(fd, 2, 0);
    return {size, r.carry ? -1 : static_cast<long>(std::uint32_t{r.dx} << 16 | r.cx)};
}

// The output and the bytes written to it. On a host's folder under DOSBox
// a full disk is not reported: every write gives its whole count, and close
// succeeds, while the file ends where the room ran out. Its size, found by a
// seek to its end once the last write is made, tells.
struct written_file {
    int fd;
    std::uint32_t bytes;
};
written_file output_file = {-1, 0};

// Whether the output holds every byte written to it, with the size DOS
// gives by a seek to its end (a zero-length write is no check: DOSBox cuts
// the file to its own position with it).
bool holds_all_written(int fd)
{
    const dos_registers end = dos_call({0x4202, handle(fd), 0, 0, 0, 0, false});
    return !end.carry && (std::uint32_t{end.dx} << 16 | end.ax) == output_file.bytes;
}

bool same_bytes(int a, int b)
{
    char bytes_a[256], bytes_b[256];
    for (;;) {
        const long n = os_read(a, bytes_a, sizeof bytes_a);
        if (n < 0 || os_read(b, bytes_b, static_cast<std::size_t>(n)) != n)
            return false;
        if (n == 0)
            return true;
        if (std::memcmp(bytes_a, bytes_b, static_cast<std::size_t>(n)) != 0)
            return false;
    }
}

// Whether an existing file `name` may be the open listing under another name:
// DOS has no file identity a program can read on every system and emulator
// (a second drive on the same folder, SUBST, a network share, a host's link
// under DOSBox all give other canonical names), so a file that is not a
// device and holds the listing's bytes under its date and time is taken for
// it. A byte-identical copy with the same date and time is refused with it.
// The listing is read from its start again afterwards.
bool may_be_the_listing(const char* name, int listing_fd)
{
    const dos_registers opened = dos_call({0x3D00, 0, 0, offset_of(name), 0, 0, false});  // open, read only
    if (opened.carry)
        return false;
    const int fd = opened.ax;
    const dos_registers device = dos_call({0x4400, handle(fd), 0, 0, 0, 0, false});
    const file_stamp listing = stamp_of(listing_fd), output = stamp_of(fd);
    const bool same = !device.carry && (device.dx & IS_DEVICE) == 0 && listing.size >= 0
                      && listing.date_and_time >= 0 && listing == output && seek(fd, 0, 0) == 0
                      && seek(listing_fd, 0, 0) == 0 && same_bytes(listing_fd, fd);
    close_file(fd);
    // A listing that cannot be read from its start again cannot be converted.
    return seek(listing_fd, 0, 0) != 0 || same;
}

} // namespace

// DOS's own names are blind to case: the listing is opened by its name.
int open_listing(const char* name, char* opened_name)
{
    std::strcpy(opened_name, name);
    const dos_registers r = dos_call({0x3D00, 0, 0, offset_of(name), 0, 0, false});  // open, read only
    return r.carry ? -1 : r.ax;
}

// Creating the output empties it, so every refusal comes first: a name with
// a wildcard, which DOS cannot hold (DOSBox would make a host file of it);
// the listing by DOS's canonical names, which fold case, paths and drive
// letters alike, or under another name; and a read-only file, which DOS
// refuses to create over (DOSBox ignores the attribute on a disk image).
int open_output(const char* name, const char* listing_name, int listing_fd)
{
    char output[128], listing[128];
    if (std::strchr(name, '*') != nullptr || std::strchr(name, '?') != nullptr || !canonical_name(name, output)
        || !canonical_name(listing_name, listing) || std::strcmp(output, listing) == 0)
        return -1;
    const dos_registers attributes = dos_call({0x4300, 0, 0, offset_of(name), 0, 0, false});
    if (!attributes.carry && ((attributes.cx & READ_ONLY) != 0 || may_be_the_listing(name, listing_fd)))
        return -1;
    const dos_registers r = dos_call({0x3C00, 0, 0, offset_of(name), 0, 0, false});  // create, no attributes
    if (r.carry)
        return -1;
    // A device (NUL, CON) has no size on disk to measure.
    const dos_registers device = dos_call({0x4400, r.ax, 0, 0, 0, 0, false});
    const bool is_device = !device.carry && (device.dx & IS_DEVICE) != 0;
    output_file = {is_device ? -1 : r.ax, 0};
    return r.ax;
}

// The output is closed after its last write: what reached the disk stays
// either way, and a shortfall is an error.
bool close_file(int fd)
{
    const bool whole = fd != output_file.fd || holds_all_written(fd);
    if (fd == output_file.fd)
        output_file = {-1, 0};
    return !dos_call({0x3E00, handle(fd), 0, 0, 0, 0, false}).carry && whole;
}

long os_read(int fd, char* into, std::size_t capacity)
{
    const auto count = static_cast<std::uint16_t>(capacity < MOST_AT_ONCE ? capacity : MOST_AT_ONCE);
    const dos_registers r =
        dos_call({0x3F00, static_cast<std::uint16_t>(fd), count, offset_of(into), 0, 0, false});
    return r.carry ? -1 : static_cast<long>(r.ax);
}

// A full disk gives a short count, then 0, which the writer takes as failure
// (where DOS reports it at all: see close_file).
long os_write(int fd, const char* bytes, std::size_t length)
{
    const auto count = static_cast<std::uint16_t>(length < MOST_AT_ONCE ? length : MOST_AT_ONCE);
    const dos_registers r =
        dos_call({0x4000, static_cast<std::uint16_t>(fd), count, offset_of(bytes), 0, 0, false});
    if (r.carry)
        return -1;
    if (fd == output_file.fd)
        output_file.bytes += r.ax;
    return static_cast<long>(r.ax);
}


// One segment holds code, buffers, lines and stack: lines up to 16 KiB less
// the slack behind them, far past DOS's own 64-character paths, reads of
// 2 KiB and writes of 2 or 8 KiB. The path list is the larger file, and each
// DOS call costs far more than the bytes it moves, so writes are 8 KiB
// wherever that still leaves room for two lines of the limit (the directory
// in force and the one being read) beside the buffers and the holes the first
// small line and prefix leave behind.
conversion_sizes host_stream_sizes()
{
    constexpr std::size_t READ = 2048, SMALL_WRITE = 2048, LARGE_WRITE = 8192;
    constexpr std::size_t LINE_LIMIT = line_limit_within(16384);
    constexpr std::size_t BLOCK = 4;  // the heap's header of each allocation
    const bool large = dos_heap_room() >= conversion_memory({READ, LARGE_WRITE, LINE_LIMIT}, BLOCK);
    return {READ, large ? LARGE_WRITE : SMALL_WRITE, LINE_LIMIT};
}
