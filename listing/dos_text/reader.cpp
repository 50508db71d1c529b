#include "listing/dos_text/reader.hpp"

#include <cstring>

namespace {

constexpr char CTRL_Z = 0x1A;

std::size_t whole_windows(std::size_t bytes)
{
    return (bytes + WINDOW_BYTES - 1) / WINDOW_BYTES * WINDOW_BYTES;
}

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

// The CR of a CR LF needs no copy to go: only the others are kept in the
// windows' CR masks, so that a line is clean when its span of them is empty.
// A CR at the end of the read belongs to a line that spans reads, which is
// copied anyway.
void keep_only_stray_crs(text_window* windows, std::size_t count)
{
    for (std::size_t w = 0; w < count; ++w) {
        const std::uint64_t next_lf = w + 1 < count ? windows[w + 1].lf & 1 : 0;
        windows[w].cr &= ~((windows[w].lf >> 1) | (next_lf << 63));
    }
}

} // namespace

dos_text_reader open_dos_text_reader(byte_source source, std::size_t read_size,
                                     std::size_t line_limit, window_scan scan)
{
    dos_text_reader reader;
    reader.source = source;
    reader.scan = scan;
    // A line that fits in one read, and so is never copied, is then within
    // the limit without a check of its own.
    reader.line_limit = line_limit > 0 ? line_limit : 1;
    reader.read_size = read_size == 0 ? 1 : read_size < reader.line_limit ? read_size : reader.line_limit;
    // The last window of a read may reach past its end, and the last line's
    // slack past that window.
    const std::size_t windows = scan != nullptr ? whole_windows(reader.read_size) / WINDOW_BYTES : 0;
    if (!reserve_io_buffer(reader.read, whole_windows(reader.read_size) + WINDOW_BYTES)
        || (windows > 0 && !reserve(reader.windows, windows * sizeof(text_window)))) {
        reader.failed = true;
        reader.at_end = true;
    }
    return reader;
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
    // Zeros match nothing the scan looks for, so the last window needs no mask.
    const std::size_t scanned = whole_windows(reader.end);
    std::memset(reader.read.bytes + reader.end, 0, scanned - reader.end + DOS_TEXT_LINE_SLACK);
    if (reader.scan == nullptr)
        return true;
    auto* windows = reinterpret_cast<text_window*>(reader.windows.bytes);
    reader.scan(reader.read.bytes, scanned / WINDOW_BYTES, windows);
    keep_only_stray_crs(windows, scanned / WINDOW_BYTES);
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
