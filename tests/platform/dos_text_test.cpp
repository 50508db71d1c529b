// The DOS text reader and writer at their edges: failures and buffer limits.
#include "platform/dos_text.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

TEST(dos_text_writer, line_ends_become_cr_lf_and_order_survives_small_buffers)
{
    for (std::size_t size : {1, 3, 4096}) {
        std::string out;
        dos_text_writer writer = dos_text_writer_for_memory(out, size);
        write_text(writer, "\nFirst line\nSecond");
        write_bytes(writer, "+raw\n");
        write_line_end(writer);
        EXPECT_TRUE(flush(writer));
        EXPECT_EQ(out, "\r\nFirst line\r\nSecond+raw\n\r\n") << "buffer of " << size;
    }
}

TEST(dos_text_writer, failed_write_is_kept)
{
    int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    dos_text_writer writer = dos_text_writer_for_fd(fd, 16);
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
    std::string_view line;
    EXPECT_FALSE(read_line(reader, line));
    EXPECT_TRUE(reader.failed);
    close(fd);
}

TEST(dos_text_reader, end_of_text_is_not_a_failure)
{
    dos_text_reader reader = dos_text_reader_for_memory("A\r\nB", 2);
    std::string_view line;
    ASSERT_TRUE(read_line(reader, line));
    EXPECT_EQ(line, "A");
    ASSERT_TRUE(read_line(reader, line));
    EXPECT_EQ(line, "B");
    EXPECT_FALSE(read_line(reader, line));
    EXPECT_FALSE(reader.failed);
}

} // namespace
