/*
 * Adapts os_read and os_write to the callbacks of byte_source and byte_sink, with the descriptor
 * or a pointer to the caller's output_account as context.
 */
#include "cli/host/files.hpp"

#include <cstdint>

namespace {

int fd_of(void* context)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(context));
}

void* context_of(int fd)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd));
}

long read_file(void* context, char* into, std::size_t capacity)
{
    return os_read(fd_of(context), into, capacity);
}

long write_file(void* context, const char* bytes, std::size_t length)
{
    return os_write(fd_of(context), bytes, length);
}

long write_output(void* context, const char* bytes, std::size_t length)
{
    output_account& output = *static_cast<output_account*>(context);
    const long n = os_write(output.fd, bytes, length);
    // Scanned back from the last byte taken: the last line end is near it.
    for (long i = n; i > 0; --i) {
        if (bytes[i - 1] == '\n') {
            // With written at 10 and "ab\ncd" taken whole, i stops at 3 and whole_lines becomes
            // 13.
            output.whole_lines = output.written + static_cast<std::uint64_t>(i);
            break;
        }
    }
    // Added after the scan, which needs the count before this write; a negative n changes neither
    // count.
    if (n > 0)
        output.written += static_cast<std::uint64_t>(n);
    return n;
}

} // namespace

byte_source file_source(int fd)
{
    return {read_file, context_of(fd)};
}

byte_sink file_sink(int fd)
{
    return {write_file, context_of(fd)};
}

byte_sink output_sink(output_account& output)
{
    // The sink holds the account's address, so the account must outlive it.
    return {write_output, &output};
}
