// Buffered reading and writing of DOS text over OS files opened in binary mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// DOS text as read: every CR byte is dropped, LF ends a line and a Ctrl-Z byte
// ends the text, so nothing after it is ever handed out.
struct dos_text_reader {
    int fd = -1;                     // the file read, or -1 when reading from memory
    const char* memory = nullptr;    // bytes still to be read when fd is -1
    std::size_t memory_left = 0;
    std::unique_ptr<char[]> buffer;  // one read's worth of bytes, and a tail for wide loads
    std::size_t capacity = 0;        // bytes one read may fill
    std::size_t end = 0;             // end of the valid bytes in buffer
    bool at_end = false;             // end of file or Ctrl-Z seen: no more reads
    bool failed = false;             // a read failed before the end
    std::string long_line;           // a line that spans reads, or holds stray CRs
};

// One line of DOS text, without its line end and its CR bytes. The scan that
// finds the line end looks at every byte anyway, so it also tells whether the
// line holds a backslash, the DOS path separator. At least
// DOS_TEXT_LINE_SLACK readable bytes, not part of the line, follow its text,
// so that short lines can be copied in one fixed-size move.
constexpr std::size_t DOS_TEXT_LINE_SLACK = 16;

struct dos_text_line {
    std::string_view text;
    bool has_backslash = false;
};

constexpr std::size_t DOS_TEXT_READ_SIZE = 1 << 18;

dos_text_reader dos_text_reader_for_fd(int fd, std::size_t buffer_size = DOS_TEXT_READ_SIZE);
dos_text_reader dos_text_reader_for_memory(std::string_view bytes,
                                           std::size_t buffer_size = DOS_TEXT_READ_SIZE);

// Where the LF, CR and backslash bytes of a 64-byte window of the buffer
// stand: bit i for byte window + i, none for bytes past the read's end.
struct dos_text_window {
    std::uint64_t lf, cr, backslash;
};

// The out-of-line steps of for_each_line: the next read (false when the text
// has ended or a read failed), indexing a window, and the slow road for a line
// that spans reads or holds a CR other than the one before its LF.
bool fill_dos_text(dos_text_reader& reader);
dos_text_window index_dos_text_window(const dos_text_reader& reader, std::size_t window);
dos_text_line clean_long_line(dos_text_reader& reader);

// The position of the lowest set bit of a non-zero mask.
inline unsigned lowest_set_bit(std::uint64_t bits)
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

// Calls on_line(const dos_text_line&) for each line in order, until the text
// ends or on_line returns false. A line's text stays valid only during its
// call. A last line without an LF is handed out whole; a line cut short by a
// failed read is not (reader.failed tells of the failure). Returns false if
// on_line stopped it.
//
// A read is cut into lines by bit masks of 64-byte windows: every byte is
// compared once at a fixed address, and a line costs a few bit operations,
// however short it is. Inline so that on_line and this state stay in registers.
template <typename On_line>
bool for_each_line(dos_text_reader& reader, On_line&& on_line)
{
    constexpr std::uint64_t ALL = ~std::uint64_t{0};
    constexpr std::uint64_t TOP_BIT = std::uint64_t{1} << 63;
    bool spilled = false;  // long_line holds the start of the current line
    auto keep = [&](const char* from, std::size_t length) {
        if (!spilled)
            reader.long_line.clear();
        reader.long_line.append(from, length);
    };
    while (fill_dos_text(reader)) {
        const char* const bytes = reader.buffer.get();
        const std::size_t end = reader.end;
        std::size_t start = 0;  // of the current line, or of its part in this read
        std::size_t window = 0;
        dos_text_window bits = index_dos_text_window(reader, window);
        std::uint64_t unseen = ALL;  // bits of the window past the last LF handed out
        // Seen so far in the current line: a CR other than one right before
        // its LF, a CR in the top byte of the window before (the one before
        // the LF if the LF opens this window), and a backslash.
        bool stray_cr = false, cr_at_window_top = false, backslash = false;
        for (;;) {
            const std::uint64_t lfs = bits.lf & unseen;
            if (lfs == 0) {
                // The line goes on past this window.
                const std::uint64_t crs = bits.cr & unseen;
                stray_cr |= cr_at_window_top || (crs & ~TOP_BIT) != 0;
                cr_at_window_top = (crs & TOP_BIT) != 0;
                backslash |= (bits.backslash & unseen) != 0;
                window += 64;
                if (window >= end)
                    break;
                bits = index_dos_text_window(reader, window);
                unseen = ALL;
                continue;
            }
            const unsigned bit = lowest_set_bit(lfs);
            const std::uint64_t before_lf = unseen & ((std::uint64_t{1} << bit) - 1);
            if (bit > 0)
                stray_cr |= cr_at_window_top
                            || (bits.cr & before_lf & ~(std::uint64_t{1} << (bit - 1))) != 0;
            backslash |= (bits.backslash & before_lf) != 0;
            const std::size_t lf_at = window + bit;
            const char* text = bytes + start;
            std::size_t length = lf_at - start;
            dos_text_line line;
            if (spilled || stray_cr) {
                keep(text, length);
                spilled = false;
                line = clean_long_line(reader);
            } else {
                // The usual CR is the one of a CR LF: the line then needs no copy.
                if (length > 0 && text[length - 1] == '\r')
                    --length;
                line.text = std::string_view(text, length);
                line.has_backslash = backslash;
            }
            if (!on_line(line))
                return false;
            start = lf_at + 1;
            unseen = (ALL << bit) << 1;
            stray_cr = cr_at_window_top = backslash = false;
        }
        // The line goes on past this read: keep its start and read on.
        if (start < end) {
            keep(bytes + start, end - start);
            spilled = true;
        }
    }
    if (spilled && !reader.failed)
        return on_line(clean_long_line(reader));
    return true;
}

// DOS text as written: the caller writes each line end as CR LF. A failed
// write is kept in `failed`; after it nothing more is written.
struct dos_text_writer {
    int fd = -1;                     // the file written, or -1 when writing to memory
    std::string* memory = nullptr;   // where bytes go when fd is -1
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t used = 0;
    bool failed = false;
};

constexpr std::size_t DOS_TEXT_WRITE_SIZE = 1 << 18;

dos_text_writer dos_text_writer_for_fd(int fd, std::size_t buffer_size = DOS_TEXT_WRITE_SIZE);
dos_text_writer dos_text_writer_for_memory(std::string& into,
                                           std::size_t buffer_size = DOS_TEXT_WRITE_SIZE);

// Flushes and writes what does not fit in the buffer.
void write_bytes_past_buffer(dos_text_writer& writer, std::string_view bytes);

// Inline, as write_line falls back on it at every buffer's end.
inline void write_bytes(dos_text_writer& writer, std::string_view bytes)
{
    // An empty view may carry a null pointer, which memcpy must never see.
    if (bytes.size() - 1 < writer.capacity - writer.used) {
        std::memcpy(writer.buffer.get() + writer.used, bytes.data(), bytes.size());
        writer.used += bytes.size();
    } else if (!bytes.empty()) {
        write_bytes_past_buffer(writer, bytes);
    }
}

inline void write_line_end(dos_text_writer& writer)
{
    write_bytes(writer, std::string_view("\r\n", 2));
}

// Copies the few bytes of a directory without a call into the C library: two
// overlapping fixed-size copies cover any length in a class.
inline void copy_short(char* to, const char* from, std::size_t n)
{
    if (n >= 16) {
        if (n > 32) {
            std::memcpy(to, from, n);
            return;
        }
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Writes `head`, then a line as read, then CR LF. Lines of a listing vary in
// length from one to the next, so a short one is moved in one 16-byte copy
// (its slack makes that safe) rather than by a branch on its length.
inline void write_line(dos_text_writer& writer, std::string_view head, const dos_text_line& line)
{
    const std::string_view tail = line.text;
    const std::size_t length = head.size() + tail.size() + 2;
    if (length + DOS_TEXT_LINE_SLACK <= writer.capacity - writer.used) {
        char* to = writer.buffer.get() + writer.used;
        copy_short(to, head.data(), head.size());
        if (tail.size() <= DOS_TEXT_LINE_SLACK)
            std::memcpy(to + head.size(), tail.data(), DOS_TEXT_LINE_SLACK);
        else
            copy_short(to + head.size(), tail.data(), tail.size());
        std::memcpy(to + head.size() + tail.size(), "\r\n", 2);
        writer.used += length;
    } else {
        write_bytes(writer, head);
        write_bytes(writer, tail);
        write_line_end(writer);
    }
}

// Writes text in which each "\n" stands for one line end.
void write_text(dos_text_writer& writer, std::string_view text);
// Writes out what is buffered; returns false if any write so far has failed.
bool flush(dos_text_writer& writer);
