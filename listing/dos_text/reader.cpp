#include "listing/dos_text/reader.hpp"

#include <cstring>

namespace {

constexpr char CTRL_Z = 0x1A;

// Appends bytes[0 .. length) without their CRs; false past the line limit or
// when memory runs out.
bool append_without_cr(line_buffer& line, std::size_t limit, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const void* cr = std::memchr(bytes, '\r', length);
        const std::size_t part = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : length;
        if (part > limit - line.size || !append(line, bytes, part))
            return false;
        const std::size_t skipped = part + (cr != nullptr);
        bytes += skipped;
        length -= skipped;
    }
    return true;
}

struct reader_sizes {
    std::size_t read_size, line_limit;
};

// A line that fits in one read, and so is never copied, is then within the
// limit without a check of its own.
reader_sizes sizes_for(std::size_t read_size, std::size_t line_limit)
{
    const std::size_t limit = line_limit > 0 ? line_limit : 1;
    return {read_size == 0 ? 1 : read_size < limit ? read_size : limit, limit};
}

} // namespace

dos_text_reader open_dos_text_reader(byte_source source, std::size_t read_size, std::size_t line_limit,
                                     line_finder finder)
{
    dos_text_reader reader;
    reader.source = source;
    reader.finder = finder;
    const reader_sizes sizes = sizes_for(read_size, line_limit);
    reader.read_size = sizes.read_size;
    reader.line_limit = sizes.line_limit;
    const std::size_t ordinary = DOS_TEXT_ORDINARY_LINE < reader.line_limit ? DOS_TEXT_ORDINARY_LINE
                                                                            : reader.line_limit;
    if (!reserve_io_buffer(reader.read, reader.read_size + LINE_LOOK_AHEAD)
        || !reserve(reader.copied_line, ordinary + DOS_TEXT_LINE_SLACK)) {
        reader.failed = true;
        reader.at_end = true;
    }
    return reader;
}

std::size_t dos_text_reader_memory(std::size_t read_size, std::size_t line_limit, std::size_t per_allocation)
{
    const reader_sizes sizes = sizes_for(read_size, line_limit);
    return io_buffer_memory(sizes.read_size + LINE_LOOK_AHEAD) + per_allocation + sizes.line_limit
           + DOS_TEXT_LINE_SLACK + per_allocation;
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
        if (const void* ctrl_z = std::memchr(bytes, CTRL_Z, length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - bytes);
            reader.at_end = true;
        }
        reader.end = length;
    }
    if (reader.end == 0)
        return false;
    // Zeros match nothing the ways look for: loads from any line's start hold
    // no LF past the text.
    std::memset(reader.read.bytes + reader.end, 0, LINE_LOOK_AHEAD);
    return true;
}

bool copy_line_part(dos_text_reader& reader, bool continued, const char* bytes, std::size_t length)
{
    line_buffer& line = reader.copied_line;
    if (!continued)
        line.size = 0;
    if (append_without_cr(line, reader.line_limit, bytes, length)
        && reserve(line, line.size + DOS_TEXT_LINE_SLACK)) {
        std::memset(line.bytes + line.size, 0, DOS_TEXT_LINE_SLACK);
        return true;
    }
    reader.failed = true;
    return false;
}
