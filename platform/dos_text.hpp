// Buffered reading and writing of DOS text over OS files opened in binary mode.
#pragma once

#include <cstddef>
#include <string>
#include <memory>
#include <string_view>

// DOS text as read: every CR byte is dropped, LF ends a line and a Ctrl-Z byte
// ends the text, so nothing after it is ever handed out.
struct dos_text_reader {
    int fd = -1;                     // the file read, or -1 when reading from memory
    const char* memory = nullptr;    // bytes still to be read when fd is -1
    std::size_t memory_left = 0;
    std::unique_ptr<char[]> buffer;  // one read's worth of bytes, left uninitialised
    std::size_t capacity = 0;
    std::size_t pos = 0;             // next byte of buffer not yet handed out
    std::size_t end = 0;             // end of the valid bytes in buffer
    bool at_end = false;             // end of file or Ctrl-Z seen: no more reads
    bool failed = false;             // a read failed before the end
    std::string long_line;           // a line that did not fit in one read
};

constexpr std::size_t DOS_TEXT_READ_SIZE = 1 << 18;

dos_text_reader dos_text_reader_for_fd(int fd, std::size_t buffer_size = DOS_TEXT_READ_SIZE);
dos_text_reader dos_text_reader_for_memory(std::string_view bytes,
                                           std::size_t buffer_size = DOS_TEXT_READ_SIZE);

// Hands out the next line without its LF. The view stays valid until the next
// call. Returns false once the text has ended, or when a read failed
// (reader.failed tells which); a last line without an LF is still handed out
// whole, but a line cut short by a failed read is not.
bool read_line(dos_text_reader& reader, std::string_view& line);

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

void write_bytes(dos_text_writer& writer, std::string_view bytes);
void write_line_end(dos_text_writer& writer);
// Writes text in which each "\n" stands for one line end.
void write_text(dos_text_writer& writer, std::string_view text);
// Writes out what is buffered; returns false if any write so far has failed.
bool flush(dos_text_writer& writer);
