/*
 * Opens path list writers, hands out the cursor their lines are written through, and writes the
 * lines that the header's fixed-size moves leave over. While a cursor is out, its position runs
 * ahead of the buffer's size, so the two must be brought together before the text writer appends
 * anything itself. A failure of either buffer or of a write is kept in the text writer.
 */
#include "listing/path_list.hpp"

path_list_writer open_path_list_writer(byte_sink sink, std::size_t write_size, std::size_t prefix_limit,
                                       std::size_t first_prefix)
{
    path_list_writer writer;
    writer.text = open_dos_text_writer(sink, write_size);
    writer.prefix_limit = prefix_limit;
    const std::size_t first = first_prefix < prefix_limit ? first_prefix : prefix_limit;
    // (path_list_writer_memory counts these allocations.)
    if (!writer.text.failed && !reserve(writer.prefix, prefix_room(first), prefix_room(prefix_limit)))
        writer.text.failed = true;
    return writer;
}

std::size_t path_list_writer_memory(std::size_t write_size, std::size_t prefix_limit, std::size_t first_prefix,
                                    std::size_t per_allocation)
{
    const std::size_t first = first_prefix < prefix_limit ? first_prefix : prefix_limit;
    // Both prefix rooms count in full: where they exceed LONG_PREFIX_MOVE, a limit of 300 and a
    // first prefix of 100 add 400 bytes and two allocations' cost.
    return dos_text_writer_memory(write_size, per_allocation) + prefix_room(prefix_limit) + per_allocation
           + prefix_room(first) + per_allocation;
}

bool reserve_prefix(path_list_writer& writer, std::size_t size)
{
    // The limit is tested first, so a size past it leaves the prefix buffer untouched.
    return size <= writer.prefix_limit && reserve(writer.prefix, prefix_room(size), prefix_room(writer.prefix_limit));
}

path_list_lines start_path_list_lines(path_list_writer& writer)
{
    // Names before the first directory line get no prefix: the bare name.
    // The prefix is read past its end by the moves, so even the empty one
    // points at LONG_PREFIX_MOVE bytes.
    static const char NO_PREFIX[LONG_PREFIX_MOVE] = {};
    byte_buffer& buffer = writer.text.buffer;
    path_list_lines lines{&writer, buffer.bytes + buffer.size, buffer.bytes + buffer.capacity,
                          fixed_end_for(writer.text, 0), NO_PREFIX, 0, {}};
    std::memset(&lines.prefix_head, 0, sizeof lines.prefix_head);
    return lines;
}

char* write_path_line_in_full(dos_text_writer& text, char* at, const char* prefix_bytes, std::size_t prefix_size,
                              const char* name_bytes, std::size_t name_size)
{
    const std::string_view prefix(prefix_bytes, prefix_size), name(name_bytes, name_size);
    byte_buffer& buffer = text.buffer;
    const std::size_t length = prefix.size() + name.size() + 2;
    // Copies of the exact lengths may end right at the buffer's end: with 50 bytes left, a prefix
    // of 20 and a name of 28 still fit.
    if (length <= static_cast<std::size_t>(buffer.bytes + buffer.capacity - at)) {
        std::memcpy(at, prefix.data(), prefix.size());
        std::memcpy(at + prefix.size(), name.data(), name.size());
        std::memcpy(at + prefix.size() + name.size(), "\r\n", 2);
        return at + length;
    }
    // The buffer's end: filled to the brim and handed over on the way.
    buffer.size = static_cast<std::size_t>(at - buffer.bytes);
    write_bytes(text, prefix);
    write_bytes(text, name);
    write_line_end(text);
    // The writes above moved the buffer's size, so the cursor is taken from it afresh.
    return text.failed ? nullptr : buffer.bytes + buffer.size;
}
