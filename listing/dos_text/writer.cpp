#include "listing/dos_text/writer.hpp"

namespace {

// A sink that takes nothing has no room left: a full disk, as DOS reports it.
void write_all(dos_text_writer& writer, const char* bytes, std::size_t length)
{
    while (length > 0 && !writer.failed) {
        const long n = writer.sink.write(writer.sink.context, bytes, length);
        if (n <= 0) {
            writer.failed = true;
            break;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

std::size_t buffer_size_for(std::size_t write_size)
{
    return write_size > 0 ? write_size : 1;
}

} // namespace

dos_text_writer open_dos_text_writer(byte_sink sink, std::size_t write_size)
{
    dos_text_writer writer;
    writer.sink = sink;
    // Exactly one write's worth: whole buffers keep the file's writes on page
    // boundaries.
    writer.failed = !reserve_io_buffer(writer.buffer, buffer_size_for(write_size));
    return writer;
}

dos_text_writer open_dos_text_writer(byte_sink sink, char* storage, std::size_t size)
{
    dos_text_writer writer;
    writer.sink = sink;
    writer.buffer = byte_buffer(storage, size);
    writer.failed = size == 0;
    return writer;
}

std::size_t dos_text_writer_memory(std::size_t write_size, std::size_t per_allocation)
{
    return io_buffer_memory(buffer_size_for(write_size)) + per_allocation;
}

void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes)
{
    byte_buffer& buffer = writer.buffer;
    if (writer.failed)
        return;
    // The buffer is filled to the brim before it goes out.
    const std::size_t room = buffer.capacity - buffer.size;
    std::memcpy(buffer.bytes + buffer.size, bytes.data(), room);
    buffer.size = buffer.capacity;
    bytes.remove_prefix(room);
    flush(writer);
    if (bytes.size() >= buffer.capacity) {
        // Too large to be worth buffering: straight out, without a copy.
        write_all(writer, bytes.data(), bytes.size());
        return;
    }
    std::memcpy(buffer.bytes, bytes.data(), bytes.size());
    buffer.size = bytes.size();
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
    write_all(writer, writer.buffer.bytes, writer.buffer.size);
    writer.buffer.size = 0;
    return !writer.failed;
}
