// The DOS text reader and writer at their edges: failures, limits, buffer sizes.
#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/writer.hpp"
#include "support/line_scans.hpp"
#include "support/memory_streams.hpp"
#include "support/test_realloc.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each line as "text", with " (marked)" after it when the scan saw the
// marked byte in it, until `most` lines are taken. It takes no run of plain
// lines at once.
struct line_collector {
    static constexpr char marked_byte = '#';

    std::vector<std::string>* lines;
    std::size_t most;

    bool operator()(const scanned_line& line)
    {
        lines->push_back(std::string(line.text) + (line.holds_marked ? " (marked)" : ""));
        return lines->size() < most;
    }
};

std::vector<std::string> lines_of(dos_text_reader& reader, std::size_t most = static_cast<std::size_t>(-1))
{
    std::vector<std::string> lines;
    line_collector collector{&lines, most};
    const bool to_the_end = for_each_line(reader, collector);
    EXPECT_EQ(to_the_end, lines.size() < most);
    return lines;
}

TEST(dos_text_writer, line_ends_become_cr_lf_and_order_survives_small_buffers)
{
    for (std::size_t size : {1, 3, 4096})
    for (std::size_t per_call : {std::size_t{1}, std::size_t{3}, static_cast<std::size_t>(-1)}) {
        string_sink out;
        out.per_call = per_call;
        dos_text_writer writer = open_dos_text_writer(out.sink(), size);
        write_text(writer, "\nFirst line\nSecond");
        write_bytes(writer, "+raw\n");
        write_line_end(writer);
        EXPECT_TRUE(flush(writer));
        EXPECT_EQ(out.bytes, "\r\nFirst line\r\nSecond+raw\n\r\n") << "write buffer of " << size << ", writes of " << per_call;
    }
}

// A write that fails, or takes nothing (a full disk on DOS), fails the
// writer at once: every byte taken before it stays, in order, and nothing is
// written after it.
TEST(dos_text_writer, failed_write_is_kept)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    std::string expected;
    for (char c : text)
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (bool takes_nothing : {false, true})
        for (std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{37}, std::size_t{64}, expected.size() - 1})
            for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{4096}})
                for (std::size_t per_call : {std::size_t{3}, static_cast<std::size_t>(-1)}) {
                    string_sink full;
                    full.room = room;
                    full.per_call = per_call;
                    full.full_takes_nothing = takes_nothing;
                    dos_text_writer writer = open_dos_text_writer(full.sink(), size);
                    write_text(writer, text);
                    write_bytes(writer, "x");
                    const std::string at = std::string(takes_nothing ? "takes nothing" : "fails") + " after " +
                                           std::to_string(room) + ", buffer of " + std::to_string(size) +
                                           ", writes of " + std::to_string(per_call);
                    EXPECT_FALSE(flush(writer)) << at;
                    EXPECT_TRUE(writer.failed) << at;
                    EXPECT_EQ(full.bytes, expected.substr(0, room)) << at;
                    EXPECT_EQ(full.writes_when_full, 1u) << at;
                }
}

// A read that fails ends the text where it stands: the lines before it are
// handed out, the one it cuts short is not. In every line scan, at several read
// sizes.
TEST(dos_text_reader, failed_read_ends_the_text_and_is_kept)
{
    for (const runnable_line_scan& scan : runnable_line_scans())
        for (std::size_t read_size : {1, 3, 64, 4096}) {
            memory_source failing{"", true};
            dos_text_reader reader = open_dos_text_reader(failing.source(), read_size, DOS_TEXT_LINE_LIMIT, scan.number);
            EXPECT_EQ(lines_of(reader), std::vector<std::string>{}) << scan.name;
            EXPECT_TRUE(reader.failed) << scan.name;

            memory_source cut{"FIRST\r\nSEC\rOND\nTHE CUT ONE", true};
            reader = open_dos_text_reader(cut.source(), read_size, DOS_TEXT_LINE_LIMIT, scan.number);
            EXPECT_EQ(lines_of(reader), (std::vector<std::string>{"FIRST", "SECOND"}))
                << scan.name << ", reads of " << read_size;
            EXPECT_TRUE(reader.failed) << scan.name;
        }
}

// on_line's false stops the lines at once, however they are found: plain
// ones, one with the marked byte, one with a stray CR, one past the 64 bytes of
// a load, one across reads.
TEST(dos_text_reader, lines_in_order_until_the_end_or_a_stop)
{
    const std::string listing = "A\r\nB#C\n\nS\rT\n" + std::string(70, 'L') + "\nD";
    const std::vector<std::string> all = {"A", "B#C (marked)", "", "ST", std::string(70, 'L'), "D"};
    for (const runnable_line_scan& scan : runnable_line_scans())
        for (std::size_t read_size : {2, 64, 4096}) {
            memory_source bytes{listing};
            dos_text_reader reader = open_dos_text_reader(bytes.source(), read_size, DOS_TEXT_LINE_LIMIT, scan.number);
            EXPECT_EQ(lines_of(reader), all) << scan.name << ", reads of " << read_size;
            EXPECT_FALSE(reader.failed);

            for (std::size_t stop = 1; stop <= all.size(); ++stop) {
                memory_source again{listing};
                reader = open_dos_text_reader(again.source(), read_size, DOS_TEXT_LINE_LIMIT, scan.number);
                const std::vector<std::string> lines = lines_of(reader, stop);
                EXPECT_EQ(lines, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(stop)))
                    << scan.name << ", reads of " << read_size << ", stopped after " << stop;
                EXPECT_FALSE(reader.failed);
            }
        }
}

// A line of up to the limit is whole, CRs not counted; one byte more fails the
// reader, after every line before it and before none after it. Read sizes
// below, at and above the limit put the line inside one read or across many.
TEST(dos_text_reader, lines_up_to_the_limit_are_whole_and_a_longer_one_fails)
{
    constexpr std::size_t LIMIT = 10;
    const std::string at_limit = "ABC\r#EFG\rHIJ\r";  // 10 bytes once its CRs are dropped
    for (const runnable_line_scan& scan : runnable_line_scans())
    for (std::size_t read_size : {1, 3, 9, 10, 11, 64, 4096}) {
        const std::string fitting = "first\n" + at_limit + "\nlast";
        memory_source fits{fitting};
        dos_text_reader reader = open_dos_text_reader(fits.source(), read_size, LIMIT, scan.number);
        EXPECT_EQ(lines_of(reader), (std::vector<std::string>{"first", "ABC#EFGHIJ (marked)", "last"}))
            << "reads of " << read_size;
        EXPECT_FALSE(reader.failed);

        for (const char* too_long : {"ABCDEFGHIJK\nlast", "ABCDEFGHIJK"}) {
            const std::string listing = std::string("first\r\n") + too_long;
            memory_source over{listing};
            reader = open_dos_text_reader(over.source(), read_size, LIMIT, scan.number);
            EXPECT_EQ(lines_of(reader), std::vector<std::string>{"first"}) << "reads of " << read_size;
            EXPECT_TRUE(reader.failed);
        }
    }
}

// A stray CR inside a line of the limit's length or shorter: the line is
// copied without its CRs. Past the limit the copy fails the reader, whether
// the line lies inside one read or spans several, and no line after it is
// handed out.
TEST(dos_text_reader, a_line_with_a_stray_cr_past_the_limit_fails_where_it_stands)
{
    constexpr std::size_t LIMIT = 10;
    for (const runnable_line_scan& scan : runnable_line_scans())
    for (std::size_t read_size : {4, 10, 64, 4096}) {
        for (const char* listing : {"first\nAB\rCDEFGHIJ\nlast\n", "first\nAB\rCDEFGHIJK\nlast\n",
                                    "first\r\nAB\rCDEFGHIJK\r\nlast\r\n"}) {
            memory_source source{listing};
            dos_text_reader reader = open_dos_text_reader(source.source(), read_size, LIMIT, scan.number);
            const bool fits = std::string(listing).find('K') == std::string::npos;
            const std::vector<std::string> expected =
                fits ? std::vector<std::string>{"first", "ABCDEFGHIJ", "last"} : std::vector<std::string>{"first"};
            EXPECT_EQ(lines_of(reader), expected)
                << scan.name << ", reads of " << read_size << ": " << listing;
            EXPECT_EQ(reader.failed, !fits) << scan.name << ", reads of " << read_size;
        }
    }
}

// A line with a stray CR is copied, and the copy grows by doubling; where the
// doubled size cannot be had but the size the line needs can, it takes that,
// and the line is whole. With less memory still the copy fails, under every
// way, whether the line lies in one read or spans several: the reader fails
// after the lines before it and hands out neither that line nor any after it.
TEST(dos_text_reader, a_growing_line_takes_its_exact_size_where_doubling_runs_out)
{
    // 1025 bytes once its CR is dropped: just past a power of two, so that
    // every doubling on its way overshoots what it needs by far.
    const std::string long_line = std::string(513, 'A') + "\r" + std::string(512, 'B');
    const std::string listing = "first\n" + long_line + "\nlast\n";
    const std::string whole = std::string(513, 'A') + std::string(512, 'B');
    for (const runnable_line_scan& scan : runnable_line_scans())
    for (std::size_t read_size : {64, 4096}) {
        memory_source fits{listing};
        dos_text_reader reader = open_dos_text_reader(fits.source(), read_size, 4096, scan.number);
        {
            const capped_growth less_than_doubled(1200);
            EXPECT_EQ(lines_of(reader), (std::vector<std::string>{"first", whole, "last"}))
                << scan.name << ", reads of " << read_size;
        }
        EXPECT_FALSE(reader.failed) << scan.name << ", reads of " << read_size;

        memory_source short_of{listing};
        reader = open_dos_text_reader(short_of.source(), read_size, 4096, scan.number);
        {
            const capped_growth less_than_the_line(1000);
            EXPECT_EQ(lines_of(reader), std::vector<std::string>{"first"}) << scan.name << ", reads of " << read_size;
        }
        EXPECT_TRUE(reader.failed) << scan.name << ", reads of " << read_size;
    }
}

} // namespace
