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

write_cursor whole_buffer(const byte_buffer& buffer)
{
    return {buffer.bytes, buffer.bytes + buffer.capacity};
}

} // namespace

std::size_t write_buffer_size(std::size_t write_size)
{
    return write_size > 0 ? write_size : 1;
}

dos_text_writer open_dos_text_writer(byte_sink sink, std::size_t write_size)
{
    dos_text_writer writer;
    writer.sink = sink;
    // Exactly one write's worth: whole buffers keep the file's writes on page
    // boundaries.
    writer.failed = !reserve_io_buffer(writer.buffer, write_buffer_size(write_size));
    writer.cursor = whole_buffer(writer.buffer);
    return writer;
}

dos_text_writer open_dos_text_writer(byte_sink sink, char* storage, std::size_t size)
{
    dos_text_writer writer;
    writer.sink = sink;
    writer.buffer = byte_buffer(storage, size);
    writer.cursor = whole_buffer(writer.buffer);
    writer.failed = size == 0;
    return writer;
}

void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes)
{
    if (writer.failed)
        return;
    // The buffer is filled to the brim before it goes out.
    write_cursor& cursor = writer.cursor;
    const auto room = static_cast<std::size_t>(cursor.end - cursor.at);
    std::memcpy(cursor.at, bytes.data(), room);
    cursor.at = cursor.end;
    bytes.remove_prefix(room);
    flush(writer);
    if (bytes.size() >= writer.buffer.capacity) {
        // Too large to be worth buffering: straight out, without a copy.
        write_all(writer, bytes.data(), bytes.size());
        return;
    }
    std::memcpy(cursor.at, bytes.data(), bytes.size());
    cursor.at += bytes.size();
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
    write_all(writer, writer.buffer.bytes, static_cast<std::size_t>(writer.cursor.at - writer.buffer.bytes));
    writer.cursor.at = writer.buffer.bytes;
    return !writer.failed;
}
