/*
 * Reads the source into one buffer and joins the lines that a read cannot hand out in place in
 * another. Each fill_dos_text overwrites the last read, so the unfinished line at its end must go
 * through copy_line_part before the next fill. The first part of a line is passed with continued
 * false, which empties copied_line, and later parts are appended. Failures of either step stay in
 * reader.failed, so a false from fill_dos_text alone does not tell a clean end from a broken one.
 */
#include "listing/dos_text/reader.hpp"

#include <cstring>

namespace {

constexpr char CTRL_Z = 0x1A;

// A line that fits in one read, and so is never copied, is then within the
// limit without a check of its own.
struct reader_sizes {
    std::size_t read_size, line_limit;
};

reader_sizes sizes_for(std::size_t read_size, std::size_t line_limit)
{
    // Neither size may be zero, and a read is cut to the limit: a read size of 100 with a limit of
    // 40 gives 40 and 40, and 0 with 0 gives 1 and 1.
    const std::size_t limit = line_limit > 0 ? line_limit : 1;
    return {read_size == 0 ? 1 : read_size < limit ? read_size : limit, limit};
}

// The copied line's room: the text, its LF and the zeros after it.
std::size_t copy_room(std::size_t text_size)
{
    return text_size + TEXT_SLACK;
}

} // namespace

dos_text_reader open_dos_text_reader(byte_source source, std::size_t read_size, std::size_t line_limit,
                                     std::size_t way, std::size_t first_copy)
{
    dos_text_reader reader;
    reader.source = source;
    reader.way = way;
    const reader_sizes sizes = sizes_for(read_size, line_limit);
    reader.read_size = sizes.read_size;
    reader.line_limit = sizes.line_limit;
    const std::size_t first = first_copy < reader.line_limit ? first_copy : reader.line_limit;
    // (dos_text_reader_memory counts these allocations.)
    if (!reserve_io_buffer(reader.read, reader.read_size + TEXT_SLACK)
        || !reserve(reader.copied_line, copy_room(first), copy_room(reader.line_limit))) {
        // With at_end set too, fill_dos_text returns false before it touches a buffer that may be
        // missing.
        reader.failed = true;
        reader.at_end = true;
    }
    return reader;
}

std::size_t dos_text_reader_memory(std::size_t read_size, std::size_t line_limit, std::size_t first_copy,
                                   std::size_t per_allocation)
{
    const reader_sizes sizes = sizes_for(read_size, line_limit);
    const std::size_t first = first_copy < sizes.line_limit ? first_copy : sizes.line_limit;
    return io_buffer_memory(sizes.read_size + TEXT_SLACK) + per_allocation + copy_room(sizes.line_limit)
           + per_allocation + copy_room(first) + per_allocation;
}

bool fill_dos_text(dos_text_reader& reader)
{
    reader.end = 0;
    while (!reader.at_end && reader.end == 0) {
        char* const bytes = reader.read.bytes;
        const long n = reader.source.read(reader.source.context, bytes, reader.read_size);
        if (n <= 0) {
            reader.failed = n < 0;
            reader.at_end = true;
            break;
        }
        std::size_t length = static_cast<std::size_t>(n);
        // Of five bytes with Ctrl-Z third, two are kept, and at_end stops later calls from reading
        // on. A Ctrl-Z in first place leaves end at 0, so the call returns false.
        if (const void* ctrl_z = std::memchr(bytes, CTRL_Z, length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - bytes);
            reader.at_end = true;
        }
        reader.end = length;
    }
    if (reader.end == 0)
        return false;
    // Zeros match nothing the scans look for: loads past the text find no LF.
    std::memset(reader.read.bytes + reader.end, 0, TEXT_SLACK);
    return true;
}

bool copy_line_part(dos_text_reader& reader, bool continued, const char* bytes, std::size_t length)
{
    byte_buffer& line = reader.copied_line;
    if (!continued)
        line.size = 0;
    while (length > 0) {
        const char* const cr = find_byte(bytes, bytes + length, '\r');
        const auto part = static_cast<std::size_t>(cr - bytes);
        // Compared by subtraction, which cannot wrap because size never passes the limit; a line
        // of exactly line_limit bytes still fits.
        if (part > reader.line_limit - line.size
            || !reserve(line, copy_room(line.size + part), copy_room(reader.line_limit))) {
            reader.failed = true;
            return false;
        }
        std::memcpy(line.bytes + line.size, bytes, part);
        line.size += part;
        // Steps over the CR only if one was found: "ab\rcd" skips 3 bytes, then 2.
        const std::size_t skipped = part + (cr != bytes + length);
        bytes += skipped;
        length -= skipped;
    }
    // The room for the text held its LF and zeros already.
    line.bytes[line.size] = '\n';
    // The LF and zeros are not counted in size, so a continued part overwrites them.
    std::memset(line.bytes + line.size + 1, 0, TEXT_SLACK - 1);
    return true;
}
