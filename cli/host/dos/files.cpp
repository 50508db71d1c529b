#include "cli/host/files.hpp"

#include "cli/host/dos/dos_calls.hpp"
#include "cli/host/dos/runtime/heap.hpp"
#include "listing/convert_listing.hpp"

#include <cstdint>
#include <cstring>

namespace {

// The largest count one read or write takes.
constexpr std::uint16_t MOST_AT_ONCE = 0x8000;

// DOS's canonical name of a file (int 21h, AH=60h): full, upper case, with
// the drive letter. False if DOS rejects the name.
bool canonical_name(const char* name, char (&canonical)[128])
{
    return !dos_call({0x6000, 0, 0, 0, offset_of(name), offset_of(canonical), false}).carry;
}

} // namespace

// DOS's own names are blind to case: the listing is opened by its name.
int open_listing(const char* name, char* opened_name)
{
    std::strcpy(opened_name, name);
    const dos_registers r = dos_call({0x3D00, 0, 0, offset_of(name), 0, 0, false});  // open, read only
    return r.carry ? -1 : r.ax;
}

// Creating the output empties it, so the refusal of the listing comes first,
// by DOS's canonical names, which fold case, paths and drive letters alike.
int open_output(const char* name, const char* listing_name, int)
{
    char output[128], listing[128];
    if (!canonical_name(name, output) || !canonical_name(listing_name, listing)
        || std::strcmp(output, listing) == 0)
        return -1;
    const dos_registers r = dos_call({0x3C00, 0, 0, offset_of(name), 0, 0, false});  // create, no attributes
    return r.carry ? -1 : r.ax;
}

bool close_file(int fd)
{
    return !dos_call({0x3E00, static_cast<std::uint16_t>(fd), 0, 0, 0, 0, false}).carry;
}

long os_read(int fd, char* into, std::size_t capacity)
{
    const auto count = static_cast<std::uint16_t>(capacity < MOST_AT_ONCE ? capacity : MOST_AT_ONCE);
    const dos_registers r =
        dos_call({0x3F00, static_cast<std::uint16_t>(fd), count, offset_of(into), 0, 0, false});
    return r.carry ? -1 : static_cast<long>(r.ax);
}

// A full disk gives a short count, then 0, which the writer takes as failure.
long os_write(int fd, const char* bytes, std::size_t length)
{
    const auto count = static_cast<std::uint16_t>(length < MOST_AT_ONCE ? length : MOST_AT_ONCE);
    const dos_registers r =
        dos_call({0x4000, static_cast<std::uint16_t>(fd), count, offset_of(bytes), 0, 0, false});
    return r.carry ? -1 : static_cast<long>(r.ax);
}


// One segment holds code, buffers, lines and stack: lines up to 16 KiB less
// the slack behind them, far past DOS's own 64-character paths, reads of
// 2 KiB and writes of 2 or 8 KiB. The path list is the larger file, and each
// DOS call costs far more than the bytes it moves, so writes are 8 KiB
// wherever that still leaves room for two lines of the limit (the directory
// in force and the one being read) beside the buffers.
stream_sizes host_stream_sizes()
{
    constexpr std::size_t READ = 2048, SMALL_WRITE = 2048, LARGE_WRITE = 8192;
    constexpr std::size_t LINE_LIMIT = 16384 - DOS_TEXT_LINE_SLACK;
    constexpr std::size_t BLOCK = 4;  // the heap's header of each allocation
    const bool large = dos_heap_room() >= conversion_memory(READ, LARGE_WRITE, LINE_LIMIT, BLOCK);
    return {READ, large ? LARGE_WRITE : SMALL_WRITE, LINE_LIMIT};
}
