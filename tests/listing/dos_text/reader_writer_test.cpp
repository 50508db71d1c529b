// The DOS text reader and writer at their edges: failures, limits, buffer sizes.
#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/writer.hpp"
#include "support/memory_streams.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each line as "text", with " (backslash)" after it when the reader saw one.
std::vector<std::string> lines_of(dos_text_reader& reader)
{
    std::vector<std::string> lines;
    for_each_line(reader, [&](const dos_text_line& line) {
        lines.push_back(std::string(line.text) + (line.has_backslash ? " (backslash)" : ""));
        return true;
    });
    return lines;
}

TEST(dos_text_writer, line_ends_become_cr_lf_and_order_survives_small_buffers)
{
    for (std::size_t size : {1, 3, 4096}) {
        string_sink out;
        dos_text_writer writer = open_dos_text_writer(out.sink(), size);
        write_text(writer, "\nFirst line\nSecond");
        write_bytes(writer, "+raw\n");
        write_line_end(writer);
        EXPECT_TRUE(flush(writer));
        EXPECT_EQ(out.bytes, "\r\nFirst line\r\nSecond+raw\n\r\n") << "buffer of " << size;
    }
}

TEST(dos_text_writer, failed_write_is_kept)
{
    string_sink full;
    full.room = 0;
    dos_text_writer writer = open_dos_text_writer(full.sink(), 16);
    write_bytes(writer, "more than sixteen bytes");
    EXPECT_TRUE(writer.failed);
    write_bytes(writer, "x");
    EXPECT_FALSE(flush(writer));
}

TEST(dos_text_reader, failed_read_ends_the_text_and_is_kept)
{
    memory_source failing{"", true};
    dos_text_reader reader = open_dos_text_reader(failing.source(), 64);
    EXPECT_EQ(lines_of(reader), std::vector<std::string>{});
    EXPECT_TRUE(reader.failed);
}

TEST(dos_text_reader, lines_in_order_until_the_end_or_a_stop)
{
    memory_source bytes{"A\r\nB\\C\n\nD"};
    dos_text_reader reader = open_dos_text_reader(bytes.source(), 2);
    EXPECT_EQ(lines_of(reader), (std::vector<std::string>{"A", "B\\C (backslash)", "", "D"}));
    EXPECT_FALSE(reader.failed);

    std::vector<std::string> lines;
    memory_source more{"A\nB\nC\n"};
    reader = open_dos_text_reader(more.source());
    for_each_line(reader, [&](const dos_text_line& line) {
        lines.emplace_back(line.text);
        return lines.size() < 2;
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(reader.failed);
}

// A line of up to the limit is whole, CRs not counted; one byte more fails the
// reader, after every line before it and before none after it. Read sizes
// below, at and above the limit put the line inside one read or across many.
TEST(dos_text_reader, lines_up_to_the_limit_are_whole_and_a_longer_one_fails)
{
    constexpr std::size_t LIMIT = 10;
    const std::string at_limit = "ABC\r\\EFG\rHIJ\r";  // 10 bytes once its CRs are dropped
    for (std::size_t read_size : {1, 3, 9, 10, 11, 64, 4096}) {
        const std::string fitting = "first\n" + at_limit + "\nlast";
        memory_source fits{fitting};
        dos_text_reader reader = open_dos_text_reader(fits.source(), read_size, LIMIT);
        EXPECT_EQ(lines_of(reader), (std::vector<std::string>{"first", "ABC\\EFGHIJ (backslash)", "last"}))
            << "reads of " << read_size;
        EXPECT_FALSE(reader.failed);

        for (const char* too_long : {"ABCDEFGHIJK\nlast", "ABCDEFGHIJK"}) {
            const std::string listing = std::string("first\r\n") + too_long;
            memory_source over{listing};
            reader = open_dos_text_reader(over.source(), read_size, LIMIT);
            EXPECT_EQ(lines_of(reader), std::vector<std::string>{"first"}) << "reads of " << read_size;
            EXPECT_TRUE(reader.failed);
        }
    }
}

} // namespace
