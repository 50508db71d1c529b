#include "listing/dos_text/writer.hpp"

namespace {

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

} // namespace

dos_text_writer open_dos_text_writer(byte_sink sink, std::size_t write_size)
{
    dos_text_writer writer;
    writer.sink = sink;
    // Exactly one write's worth (an I/O buffer is never larger than asked):
    // whole buffers keep the file's writes on page boundaries.
    writer.failed = !reserve_io_buffer(writer.buffer, write_size > 0 ? write_size : 1)
                    || !reserve_prefix(writer, DOS_TEXT_ORDINARY_PREFIX);
    return writer;
}

std::size_t dos_text_writer_memory(std::size_t write_size, std::size_t prefix_limit, std::size_t per_allocation)
{
    return io_buffer_memory(write_size > 0 ? write_size : 1) + per_allocation + prefix_limit + PREFIX_SLACK
           + per_allocation;
}

bool reserve_prefix(dos_text_writer& writer, std::size_t size)
{
    return size <= static_cast<std::size_t>(-1) - PREFIX_SLACK && reserve(writer.prefix, size + PREFIX_SLACK);
}

prefixed_lines start_prefixed_lines(dos_text_writer& writer)
{
    // Names before the first directory line get no prefix: the bare name.
    // The prefix is read past its end by fixed-size moves, so even the
    // empty one points at PREFIX_SLACK bytes.
    static const char NO_PREFIX[PREFIX_SLACK] = {};
    line_buffer& buffer = writer.buffer;
    return {&writer, buffer.bytes + buffer.size, fixed_end_for(writer, 0), NO_PREFIX, 0};
}

dos_text_writer open_dos_text_writer(byte_sink sink, char* storage, std::size_t size)
{
    dos_text_writer writer;
    writer.sink = sink;
    writer.buffer = line_buffer(storage, size);
    writer.failed = size == 0;
    return writer;
}

void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes)
{
    line_buffer& buffer = writer.buffer;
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

char* write_prefixed_line_in_full(dos_text_writer& writer, char* at, const char* prefix_bytes,
                                  std::size_t prefix_size, const char* text_bytes, std::size_t text_size)
{
    const std::string_view prefix(prefix_bytes, prefix_size), text(text_bytes, text_size);
    line_buffer& buffer = writer.buffer;
    const std::size_t length = prefix.size() + text.size() + 2;
    if (length <= static_cast<std::size_t>(buffer.bytes + buffer.capacity - at)) {
        std::memcpy(at, prefix.data(), prefix.size());
        std::memcpy(at + prefix.size(), text.data(), text.size());
        std::memcpy(at + prefix.size() + text.size(), "\r\n", 2);
        return at + length;
    }
    // The buffer's end: filled to the brim and handed over on the way.
    buffer.size = static_cast<std::size_t>(at - buffer.bytes);
    write_bytes(writer, prefix);
    write_bytes(writer, text);
    write_line_end(writer);
    return writer.failed ? nullptr : buffer.bytes + buffer.size;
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
