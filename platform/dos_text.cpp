#include "platform/dos_text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

constexpr char CTRL_Z = 0x1A;

long read_some(dos_text_reader& reader, char* into, std::size_t capacity)
{
    if (reader.fd < 0) {
        std::size_t n = std::min(capacity, reader.memory_left);
        if (n == 0)
            return 0;
        std::memcpy(into, reader.memory, n);
        reader.memory += n;
        reader.memory_left -= n;
        return static_cast<long>(n);
    }
    for (;;) {
        ssize_t n = ::read(reader.fd, into, capacity);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

// Removes every CR byte in place; returns the new length. A CR is dropped
// wherever it stands, so a CR LF split across two reads needs no care.
std::size_t drop_cr(char* bytes, std::size_t length)
{
    char* const end = bytes + length;
    char* out = static_cast<char*>(std::memchr(bytes, '\r', length));
    if (out == nullptr)
        return length;
    const char* in = out + 1;
    while (in < end) {
        const char* next = static_cast<const char*>(std::memchr(in, '\r', end - in));
        if (next == nullptr)
            next = end;
        std::memmove(out, in, next - in);
        out += next - in;
        in = next + 1;
    }
    return out - bytes;
}

// Refills the buffer with the next bytes of the text, Ctrl-Z and CR already
// dealt with. Returns false when there is nothing more.
bool fill(dos_text_reader& reader)
{
    reader.pos = reader.end = 0;
    while (!reader.at_end && reader.end == 0) {
        char* bytes = reader.buffer.get();
        long n = read_some(reader, bytes, reader.capacity);
        if (n <= 0) {
            reader.failed = n < 0;
            reader.at_end = true;
            break;
        }
        std::size_t length = static_cast<std::size_t>(n);
        if (const void* ctrl_z = std::memchr(bytes, CTRL_Z, length)) {
            length = static_cast<const char*>(ctrl_z) - bytes;
            reader.at_end = true;
        }
        reader.end = drop_cr(bytes, length);
    }
    return reader.end > 0;
}

long write_some(dos_text_writer& writer, const char* bytes, std::size_t length)
{
    if (writer.fd < 0) {
        writer.memory->append(bytes, length);
        return static_cast<long>(length);
    }
    for (;;) {
        ssize_t n = ::write(writer.fd, bytes, length);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

void write_all(dos_text_writer& writer, const char* bytes, std::size_t length)
{
    while (length > 0 && !writer.failed) {
        long n = write_some(writer, bytes, length);
        if (n <= 0) {
            writer.failed = true;
            break;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

} // namespace

dos_text_reader dos_text_reader_for_fd(int fd, std::size_t buffer_size)
{
    dos_text_reader reader;
    reader.fd = fd;
    reader.capacity = std::max<std::size_t>(buffer_size, 1);
    reader.buffer.reset(new char[reader.capacity]);
    return reader;
}

dos_text_reader dos_text_reader_for_memory(std::string_view bytes, std::size_t buffer_size)
{
    dos_text_reader reader = dos_text_reader_for_fd(-1, buffer_size);
    reader.memory = bytes.data();
    reader.memory_left = bytes.size();
    return reader;
}

bool read_line(dos_text_reader& reader, std::string_view& line)
{
    bool spilled = false;
    for (;;) {
        if (reader.pos == reader.end && !fill(reader)) {
            if (reader.failed || !spilled)
                return false;
            line = reader.long_line;
            return true;
        }
        const char* start = reader.buffer.get() + reader.pos;
        std::size_t available = reader.end - reader.pos;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        if (lf != nullptr) {
            std::size_t length = lf - start;
            reader.pos += length + 1;
            if (!spilled) {
                line = std::string_view(start, length);
                return true;
            }
            reader.long_line.append(start, length);
            line = reader.long_line;
            return true;
        }
        // The line goes on past this read: keep its start and read on.
        if (!spilled)
            reader.long_line.clear();
        reader.long_line.append(start, available);
        spilled = true;
        reader.pos = reader.end;
    }
}

dos_text_writer dos_text_writer_for_fd(int fd, std::size_t buffer_size)
{
    dos_text_writer writer;
    writer.fd = fd;
    writer.capacity = std::max<std::size_t>(buffer_size, 1);
    writer.buffer.reset(new char[writer.capacity]);
    return writer;
}

dos_text_writer dos_text_writer_for_memory(std::string& into, std::size_t buffer_size)
{
    dos_text_writer writer = dos_text_writer_for_fd(-1, buffer_size);
    writer.memory = &into;
    return writer;
}

void write_bytes(dos_text_writer& writer, std::string_view bytes)
{
    // An empty view may carry a null pointer, which memcpy must never see.
    if (writer.failed || bytes.empty())
        return;
    if (bytes.size() > writer.capacity - writer.used) {
        flush(writer);
        // Too large to be worth buffering: straight out, without a copy.
        if (bytes.size() >= writer.capacity) {
            write_all(writer, bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(writer.buffer.get() + writer.used, bytes.data(), bytes.size());
    writer.used += bytes.size();
}

void write_line_end(dos_text_writer& writer)
{
    write_bytes(writer, "\r\n");
}

void write_text(dos_text_writer& writer, std::string_view text)
{
    for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos;) {
        write_bytes(writer, text.substr(0, lf));
        write_line_end(writer);
        text.remove_prefix(lf + 1);
    }
    write_bytes(writer, text);
}

bool flush(dos_text_writer& writer)
{
    write_all(writer, writer.buffer.get(), writer.used);
    writer.used = 0;
    return !writer.failed;
}
