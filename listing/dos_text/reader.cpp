#include "listing/dos_text/reader.hpp"

#include "listing/dos_text/lines_by_windows.hpp"

#include <cstring>

#if defined(__x86_64__)
#include "listing/dos_text/lines_by_vectors.hpp"

const line_byte_rows LINE_BYTES = rows_of_line_bytes("\n\r\\");
#endif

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

} // namespace

dos_text_reader open_dos_text_reader(byte_source source, std::size_t read_size,
                                     std::size_t line_limit, line_finder finder)
{
    dos_text_reader reader;
    reader.source = source;
    reader.finder = finder;
    // A line that fits in one read, and so is never copied, is then within
    // the limit without a check of its own.
    reader.line_limit = line_limit > 0 ? line_limit : 1;
    reader.read_size = read_size == 0 ? 1 : read_size < reader.line_limit ? read_size : reader.line_limit;
    // The last window of a read may reach past its end, and the last line's
    // slack past that window.
    const std::size_t windows =
        finder.search == line_search::windows ? whole_windows(reader.read_size) / WINDOW_BYTES : 0;
    // Room for an LF and a line's end at every byte, as many odd bytes, and
    // the odd list's end.
    const std::size_t marks = (3 * MARK_WINDOWS * WINDOW_BYTES + 1) * sizeof(std::uint32_t);
    if (!reserve_io_buffer(reader.read, whole_windows(reader.read_size) + WINDOW_BYTES)
        || (windows > 0 && (!reserve(reader.windows, windows * sizeof(text_window)) || !reserve(reader.marks, marks)))) {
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
    // Zeros match nothing the scans look for, so the last window needs no
    // mask, and 64 bytes loaded from the start of any line hold no LF past
    // the text.
    const std::size_t scanned = whole_windows(reader.end);
    std::memset(reader.read.bytes + reader.end, 0, scanned - reader.end + WINDOW_BYTES);
    if (reader.finder.search != line_search::windows)
        return true;
    auto* windows = reinterpret_cast<text_window*>(reader.windows.bytes);
    reader.finder.scan(reader.read.bytes, scanned / WINDOW_BYTES, windows);
    return true;
}

namespace {

unsigned lowest_set_bit(std::uint64_t bits)
{
#if defined(__GNUC__) || defined(__clang__)
    return static_cast<unsigned>(__builtin_ctzll(bits));
#else
    unsigned position = 0;
    for (; (bits & 1) == 0; bits >>= 1)
        ++position;
    return position;
#endif
}

std::uint32_t* list_bits(std::uint64_t bits, std::uint32_t base, std::uint32_t* into)
{
    for (; bits != 0; bits &= bits - 1)
        *into++ = base + lowest_set_bit(bits);
    return into;
}

} // namespace

line_marks mark_lines(dos_text_reader& reader, std::size_t first, std::size_t last)
{
    auto* const ends = reinterpret_cast<line_end*>(reader.marks.bytes);
    auto* const odd = reinterpret_cast<std::uint32_t*>(ends + MARK_WINDOWS * WINDOW_BYTES);
    const auto* windows = reinterpret_cast<const text_window*>(reader.windows.bytes);
    const std::size_t count = (reader.end + WINDOW_BYTES - 1) / WINDOW_BYTES;
    line_end* ends_stop = ends;
    std::uint32_t* odd_end = odd;
    // A CR as the last byte of the window before.
    std::uint64_t cr_before = first > 0 ? windows[first - 1].cr >> 63 : 0;
    for (std::size_t w = first; w < last; ++w) {
        const text_window& window = windows[w];
        const auto base = static_cast<std::uint32_t>(w * WINDOW_BYTES);
        // The CR of a CR LF needs no copy to go: a line's text ends before
        // it. Any other CR is odd, and so is a CR that ends the read: its
        // line spans reads and is copied anyway.
        const std::uint64_t next_lf = w + 1 < count ? windows[w + 1].lf & 1 : 0;
        const std::uint64_t after_cr = window.lf & ((window.cr << 1) | cr_before);
        const std::uint64_t stray_crs = window.cr & ~((window.lf >> 1) | (next_lf << 63));
        cr_before = window.cr >> 63;
        for (std::uint64_t bits = window.lf; bits != 0; bits &= bits - 1) {
            const unsigned bit = lowest_set_bit(bits);
            *ends_stop++ = {base + bit, base + bit - static_cast<std::uint32_t>((after_cr >> bit) & 1)};
        }
        odd_end = list_bits(stray_crs | window.backslash, base, odd_end);
    }
    *odd_end = NO_MARK;
    return {ends, ends_stop, odd};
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
