/*
 * Moves DOS text between a buffer and either an OS file or memory, a negative fd choosing memory.
 * On the way in, fill_dos_text loads one read and cuts it at Ctrl-Z, index_dos_text_window turns
 * it into bit masks 64 bytes at a time, and clean_long_line handles the lines that cannot be
 * handed out in place. On the way out, bytes gather in the buffer until it is full or flushed, and
 * write_all sends them on. The first failed write sets a flag that stops all later ones.
 */
#include "platform/dos_text.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#if defined(__SSE2__) && !defined(LSTPATHS_PORTABLE_SCAN)
#include <emmintrin.h>
#define LSTPATHS_SSE2_SCAN 1
#endif

namespace {

constexpr char CTRL_Z = 0x1A;

// The files are open in binary mode on every system: CR LF is this code's to
// write, and no runtime may add or take away a byte.
long os_read(int fd, char* into, std::size_t capacity)
{
#ifdef _WIN32
    // The count is an unsigned int that may not exceed INT_MAX; a shorter read does no harm, since
    // fill_dos_text takes whatever length comes back.
    return _read(fd, into, static_cast<unsigned>(std::min<std::size_t>(capacity, INT_MAX)));
#else
    // A signal that arrives before any byte is read gives EINTR, which would otherwise pass for a
    // failed read.
    for (;;) {
        ssize_t n = ::read(fd, into, capacity);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
#endif
}

long os_write(int fd, const char* bytes, std::size_t length)
{
#ifdef _WIN32
    // A clamped count is only a partial write to write_all, which comes back for the rest.
    return _write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(length, INT_MAX)));
#else
    for (;;) {
        ssize_t n = ::write(fd, bytes, length);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
#endif
}

// Bytes past a read's end that indexing its last window may load (their bits
// are masked off), and the slack after the last line of a read.
constexpr std::size_t SCAN_TAIL = 64;
static_assert(SCAN_TAIL >= DOS_TEXT_LINE_SLACK);

#ifdef LSTPATHS_SSE2_SCAN

std::uint64_t matches(const __m128i (&chunks)[4], char byte)
{
    const __m128i wanted = _mm_set1_epi8(byte);
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunks[i], wanted)));
        // Each chunk gives 16 bits, put at its place in the window: a match in byte 3 of chunk 2
        // sets bit 35.
        bits |= static_cast<std::uint64_t>(mask) << (16 * i);
    }
    return bits;
}

dos_text_window index_window(const char* bytes)
{
    const __m128i chunks[4] = {
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 32)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 48)),
    };
    return {matches(chunks, '\n'), matches(chunks, '\r'), matches(chunks, '\\')};
}

#else

// The same, a byte at a time, for targets without SSE2.
dos_text_window index_window(const char* bytes)
{
    dos_text_window bits{0, 0, 0};
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        bits.lf |= bytes[i] == '\n' ? bit : 0;
        bits.cr |= bytes[i] == '\r' ? bit : 0;
        bits.backslash |= bytes[i] == '\\' ? bit : 0;
    }
    return bits;
}

#endif

// Keeps the convention of read for both sources: the count of bytes, 0 at the end, negative on
// failure.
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
    return os_read(reader.fd, into, capacity);
}

long write_some(dos_text_writer& writer, const char* bytes, std::size_t length)
{
    if (writer.fd < 0) {
        writer.memory->append(bytes, length);
        return static_cast<long>(length);
    }
    return os_write(writer.fd, bytes, length);
}

void write_all(dos_text_writer& writer, const char* bytes, std::size_t length)
{
    while (length > 0 && !writer.failed) {
        long n = write_some(writer, bytes, length);
        // A write that takes nothing counts as failed too, or the loop would never end. A partial
        // one goes on: 60 of 100 bytes taken leaves 40 for the next round.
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
    // At least one byte, because a read of none returns 0 and would look like the end of the file.
    reader.capacity = std::max<std::size_t>(buffer_size, 1);
    reader.buffer.reset(new char[reader.capacity + SCAN_TAIL]);
    return reader;
}

dos_text_reader dos_text_reader_for_memory(std::string_view bytes, std::size_t buffer_size)
{
    dos_text_reader reader = dos_text_reader_for_fd(-1, buffer_size);
    // The bytes are not copied here, so they must stay in place until they have been read.
    reader.memory = bytes.data();
    reader.memory_left = bytes.size();
    return reader;
}

bool fill_dos_text(dos_text_reader& reader)
{
    reader.end = 0;
    while (!reader.at_end && reader.end == 0) {
        char* bytes = reader.buffer.get();
        long n = read_some(reader, bytes, reader.capacity);
        if (n <= 0) {
            reader.failed = n < 0;
            reader.at_end = true;
            break;
        }
        std::size_t length = static_cast<std::size_t>(n);
        // A Ctrl-Z at offset 5 of a 100-byte read leaves end at 5 and sets at_end: those five
        // bytes are still handed out, and the next call returns false without reading.
        if (const void* ctrl_z = std::memchr(bytes, CTRL_Z, length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - bytes);
            reader.at_end = true;
        }
        reader.end = length;
        // What the last window's loads and the last line's slack may touch.
        std::memset(bytes + length, 0, SCAN_TAIL);
    }
    return reader.end > 0;
}

dos_text_window index_dos_text_window(const dos_text_reader& reader, std::size_t window)
{
    const dos_text_window bits = index_window(reader.buffer.get() + window);
    // The window must start before end, or this subtraction wraps round and stale bytes count as
    // valid.
    const std::size_t valid = reader.end - window;
    // With 10 valid bytes the mask is 0x3FF. A full window has its own case because shifting a
    // 64-bit value by 64 is undefined.
    const std::uint64_t mask = valid >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << valid) - 1;
    return {bits.lf & mask, bits.cr & mask, bits.backslash & mask};
}

dos_text_line clean_long_line(dos_text_reader& reader)
{
    std::string& text = reader.long_line;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // Searched for again over the whole line, as for_each_line's own flag covers only the part in
    // the latest read.
    const bool has_backslash = text.find('\\') != std::string::npos;
    const std::size_t length = text.size();
    // The slack goes on before the view is made, since appending may move the string's bytes; the
    // length was taken earlier, so the view leaves the slack out.
    text.append(DOS_TEXT_LINE_SLACK, '\0');
    return {std::string_view(text.data(), length), has_backslash};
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
    // Only the address is kept, so the string must outlive the writer's last flush.
    writer.memory = &into;
    return writer;
}

void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes)
{
    // The buffer is filled to the brim before it goes out: whole blocks keep
    // every write of the file on page boundaries.
    const std::size_t room = writer.capacity - writer.used;
    // write_bytes comes here only with more bytes than there is room for, so this copy stays
    // inside them. With a capacity of 10, 7 used and 8 bytes to write, 3 fill the buffer, 10 go
    // out and 5 stay buffered.
    std::memcpy(writer.buffer.get() + writer.used, bytes.data(), room);
    writer.used = writer.capacity;
    bytes.remove_prefix(room);
    // The result can be ignored: after a failure write_all sends nothing, and flush still empties
    // the buffer for the copy below.
    flush(writer);
    if (bytes.size() >= writer.capacity) {
        // Too large to be worth buffering: straight out, without a copy.
        write_all(writer, bytes.data(), bytes.size());
        return;
    }
    std::memcpy(writer.buffer.get(), bytes.data(), bytes.size());
    writer.used = bytes.size();
}

void write_text(dos_text_writer& writer, std::string_view text)
{
    for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos;) {
        write_bytes(writer, text.substr(0, lf));
        write_line_end(writer);
        text.remove_prefix(lf + 1);
    }
    // What follows the last LF gets no line end: "a\nb" becomes a, CR LF, b. After a final LF this
    // is empty, which write_bytes accepts.
    write_bytes(writer, text);
}

bool flush(dos_text_writer& writer)
{
    write_all(writer, writer.buffer.get(), writer.used);
    // Reset after a failure as well, so later calls still find room, though their bytes are
    // dropped.
    writer.used = 0;
    return !writer.failed;
}
