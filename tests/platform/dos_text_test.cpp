// The DOS text reader and writer at their edges: failures and buffer limits.
#include "platform/dos_text.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

TEST(dos_text_writer, line_ends_become_cr_lf_and_order_survives_small_buffers)
{
    // Sizes 1 and 3 are smaller than the 27 bytes of output, so the bytes cannot all wait in the
    // buffer for the flush.
    for (std::size_t size : {1, 3, 4096}) {
        std::string out;
        dos_text_writer writer = dos_text_writer_for_memory(out, size);
        write_text(writer, "\nFirst line\nSecond");
        // write_bytes leaves its LF bare where write_text makes CR LF, hence the lone LF before
        // the last CR LF in the expected bytes.
        write_bytes(writer, "+raw\n");
        write_line_end(writer);
        EXPECT_TRUE(flush(writer));
        EXPECT_EQ(out, "\r\nFirst line\r\nSecond+raw\n\r\n") << "buffer of " << size;
    }
}

TEST(dos_text_writer, failed_write_is_kept)
{
    // On Linux /dev/full opens for writing, but each write to it fails with ENOSPC.
    int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    dos_text_writer writer = dos_text_writer_for_fd(fd, 16);
    // 23 bytes overrun the buffer of 16, so the failure must show before any flush.
    write_bytes(writer, "more than sixteen bytes");
    EXPECT_TRUE(writer.failed);
    write_bytes(writer, "x");
    EXPECT_FALSE(flush(writer));
    close(fd);
}

TEST(dos_text_reader, failed_read_ends_the_text_and_is_kept)
{
    // Reading address 0 of a process's own memory fails with EIO.
    int fd = open("/proc/self/mem", O_RDONLY);
    ASSERT_GE(fd, 0);
    dos_text_reader reader = dos_text_reader_for_fd(fd, 64);
    int lines = 0;
    // A true result only means that the callback never stopped the loop; the failed read shows in
    // reader.failed alone.
    EXPECT_TRUE(for_each_line(reader, [&](const dos_text_line&) { return ++lines, true; }));
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(reader.failed);
    close(fd);
}

TEST(dos_text_reader, lines_in_order_until_the_end_or_a_stop)
{
    std::vector<std::string> lines;
    // The first 2 bytes are A and CR, which parts the CR from its LF.
    dos_text_reader reader = dos_text_reader_for_memory("A\r\nB\\C\n\nD", 2);
    EXPECT_TRUE(for_each_line(reader, [&](const dos_text_line& line) {
        lines.push_back(std::string(line.text) + (line.has_backslash ? " (backslash)" : ""));
        return true;
    }));
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "B\\C (backslash)", "", "D"}));
    EXPECT_FALSE(reader.failed);

    lines.clear();
    reader = dos_text_reader_for_memory("A\nB\nC\n");
    EXPECT_FALSE(for_each_line(reader, [&](const dos_text_line& line) {
        lines.emplace_back(line.text);
        return lines.size() < 2;
    }));
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "B"}));
}

} // namespace
