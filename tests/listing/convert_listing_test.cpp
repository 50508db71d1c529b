// Listing bytes in, path-list bytes out, read through buffers of many sizes.
#include "listing/convert_listing.hpp"
#include "support/conversion_cases.hpp"
#include "support/line_scans.hpp"
#include "support/memory_streams.hpp"
#include "support/path_list_model.hpp"
#include "support/test_realloc.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The cases of tests/conversions, which every host's end-to-end runs share.
std::vector<conversion_case> conversion_cases()
{
    return read_conversion_cases(LSTPATHS_CONVERSIONS_DIR);
}

// Small sizes put every read boundary inside CR LF pairs, lines and Ctrl-Z.
const std::size_t READ_SIZES[] = {1, 2, 3, 7, 64, 4096, DOS_TEXT_READ_SIZE};

// The room a run of lines written in room needs, for the runs of the lines
// that end in a block of 64 bytes.
constexpr std::size_t RUN_ROOM = room_for_lines_within(64);

// Write buffers from one byte to a few bytes over what one line of fixed-size
// moves needs, around what a run of lines written in room needs, and the
// default; and a sink that takes 3 bytes a call.
const std::size_t WRITE_SIZES[] = {1,        FIXED_LINE_ROOM - 1, FIXED_LINE_ROOM, FIXED_LINE_ROOM + 3, 200,
                                   RUN_ROOM, RUN_ROOM + 3,        DOS_TEXT_WRITE_SIZE};

std::string convert(const std::string& listing_bytes, std::size_t read_size, std::size_t line_scan = best_line_scan(),
                    std::size_t write_size = DOS_TEXT_WRITE_SIZE, std::size_t per_call = static_cast<std::size_t>(-1))
{
    memory_source in{listing_bytes};
    string_sink out;
    out.per_call = per_call;
    conversion c = open_conversion(conversion_sizes{read_size, write_size, DOS_TEXT_LINE_LIMIT}, line_scan);
    c.listing.source = in.source();
    c.output.sink = out.sink();
    EXPECT_EQ(convert_listing(c), conversion_end::whole_listing);
    EXPECT_TRUE(flush(c.output));
    return out.bytes;
}

TEST(convert_listing, table_of_listings)
{
    const std::vector<conversion_case> cases = conversion_cases();
    ASSERT_GE(cases.size(), 19u);
    for (const runnable_line_scan& scan : runnable_line_scans())
        for (const conversion_case& c : cases)
            EXPECT_EQ(convert(c.listing, DOS_TEXT_READ_SIZE, scan.number), c.path_list)
                << c.what << ", " << scan.name << " lines";
}

// The same path list whatever the read size and wherever the reads end. A
// lead of CRs and empty lines changes nothing in the path list but moves every
// byte after it, so each CR LF, Ctrl-Z, backslash and line end of the table
// meets a read boundary at every offset of every read size below 65, in
// every line scan this processor runs.
TEST(convert_listing, same_path_list_for_every_read_size_and_offset)
{
    const std::string LEAD_PATTERN = "\r\n\n\r\r\n";
    for (const conversion_case& c : conversion_cases()) {
        for (std::size_t shift = 0; shift <= 64; ++shift) {
            std::string lead;
            while (lead.size() < shift)
                lead += LEAD_PATTERN[lead.size() % LEAD_PATTERN.size()];
            for (std::size_t size : READ_SIZES)
                for (const runnable_line_scan& scan : runnable_line_scans())
                    ASSERT_EQ(convert(lead + c.listing, size, scan.number), c.path_list)
                        << c.what << ", reads of " << size << ", shifted by " << shift << ", "
                        << scan.name << " lines";
        }
    }
}

// Lines of every length from 0 to 80, so that each meets the ends of a
// fixed-size load and move at every offset: names with LF or CR LF, with a
// stray CR at their first, middle or last byte, and directory lines with a
// backslash there, so that prefixes of every length come and go. Every line
// scan must give the model's path list, in reads of every size
// below.
TEST(convert_listing, every_line_length_with_each_odd_byte)
{
    std::string listing;
    for (std::size_t length = 0; length <= 80; ++length) {
        for (const std::string end : {"\n", "\r\n"}) {
            const std::string name(length, 'N');
            listing += name + end;
            if (length < 3)
                continue;
            for (std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                std::string stray_cr = name;
                stray_cr.insert(at, 1, '\r');
                listing += stray_cr + end;
                std::string directory = name;
                directory[at] = '\\';
                listing += directory + end;
            }
        }
    }
    const std::string expected = model_path_list(listing);
    for (std::size_t size : {std::size_t{7}, std::size_t{64}, std::size_t{100}, DOS_TEXT_READ_SIZE})
        for (const runnable_line_scan& scan : runnable_line_scans())
            ASSERT_EQ(convert(listing, size, scan.number), expected)
                << "reads of " << size << ", " << scan.name << " lines";
    // Every line meets the write buffer's end at many offsets, in buffers
    // down to one line's fixed-size moves and below, and short writes.
    for (std::size_t write_size : WRITE_SIZES)
        for (const runnable_line_scan& scan : runnable_line_scans()) {
            ASSERT_EQ(convert(listing, DOS_TEXT_READ_SIZE, scan.number, write_size), expected)
                << "write buffer of " << write_size << ", " << scan.name << " lines";
            ASSERT_EQ(convert(listing, 64, scan.number, write_size, 3), expected)
                << "write buffer of " << write_size << ", writes of 3 bytes, " << scan.name << " lines";
        }
}

// A read that fails, wherever it falls, ends the conversion with the path
// list of the lines read whole before it: the model's path list of the
// listing up to its last line end before the failure, nothing cut, nothing
// more. Listings without a Ctrl-Z, after which nothing more is read.
TEST(convert_listing, failed_read_anywhere_keeps_the_lines_before_it_whole)
{
    for (const conversion_case& c : conversion_cases()) {
        if (c.listing.find('\x1a') != std::string::npos)
            continue;
        for (std::size_t cut = 0; cut <= c.listing.size(); ++cut) {
            const std::string read = c.listing.substr(0, cut);
            const std::size_t last_lf = read.rfind('\n');
            const std::string expected = model_path_list(last_lf == std::string::npos ? "" : read.substr(0, last_lf + 1));
            for (std::size_t size : {std::size_t{1}, std::size_t{7}, DOS_TEXT_READ_SIZE})
                for (const runnable_line_scan& scan : runnable_line_scans()) {
                    memory_source in{read, true};
                    string_sink out;
                    conversion run = open_conversion(conversion_sizes{size, DOS_TEXT_WRITE_SIZE, DOS_TEXT_LINE_LIMIT},
                                                     scan.number);
                    run.listing.source = in.source();
                    run.output.sink = out.sink();
                    EXPECT_EQ(convert_listing(run), conversion_end::listing_cut_short) << c.what << " cut at " << cut;
                    EXPECT_TRUE(flush(run.output));
                    ASSERT_EQ(out.bytes, expected) << c.what << " cut at " << cut << ", reads of " << size << ", "
                                                   << scan.name << " lines";
                }
        }
    }
}

// A line of the longest prefix and name the fixed-size moves take, written
// where the write buffer has just the room those moves need: no byte of the
// moves may land past the buffer (AddressSanitizer sees any that does).
TEST(convert_listing, fixed_size_moves_stay_in_the_write_buffer)
{
    for (std::size_t prefix : {SHORT_PREFIX_MOVE, LONG_PREFIX_MOVE})
        for (std::size_t name : {SHORT_NAME_MOVE, LONG_NAME_MOVE}) {
            const std::string directory = std::string(prefix - 1, 'D') + "\\";
            const std::string listing = directory + "\r\n" + std::string(name, 'N') + "\r\n";
            for (const runnable_line_scan& scan : runnable_line_scans())
                ASSERT_EQ(convert(listing, DOS_TEXT_READ_SIZE, scan.number, FIXED_LINE_ROOM),
                          directory + std::string(name, 'N') + "\r\n")
                    << "prefix of " << prefix << ", name of " << name << ", " << scan.name << " lines";
        }
}

// Runs of plain lines written in room, under the longest prefix the
// fixed-size moves take, as many lines to a block as names can be short, and
// names around the longest each move takes among them: at every size of
// write buffer from just under the room a run needs to a few lines over it,
// so that the buffer's end falls at every place of a run. No byte may land
// past the buffer (AddressSanitizer sees any that does), and the path list
// stays whole.
TEST(convert_listing, lines_written_in_room_stay_in_the_write_buffer)
{
    const std::size_t NAMES[] = {SHORTEST_NAME,      SHORTEST_NAME,  SHORT_NAME_MOVE - 2, SHORTEST_NAME,
                                 SHORT_NAME_MOVE,    SHORTEST_NAME,  LONG_NAME_MOVE - 2,  SHORTEST_NAME,
                                 LONG_NAME_MOVE - 1, LONG_NAME_MOVE, SHORTEST_NAME};
    std::string listing = std::string(LONG_PREFIX_MOVE - 1, 'D') + "\\\r\n";
    for (std::size_t line = 0; line < 300; ++line)
        listing += std::string(NAMES[line % std::size(NAMES)], 'N') + (line < 200 ? "\r\n" : "\n");
    const std::string expected = model_path_list(listing);
    for (std::size_t size = RUN_ROOM - 2; size < RUN_ROOM + 300; ++size)
        for (const runnable_line_scan& scan : runnable_line_scans())
            ASSERT_EQ(convert(listing, DOS_TEXT_READ_SIZE, scan.number, size), expected)
                << "write buffer of " << size << ", " << scan.name << " lines";
}

// The places the sweeps above never put an odd byte, each among lines that
// are not odd: a line ending in LF alone at each byte of two blocks, among
// CR LF lines; a shorter line with a stray CR copied right after each longer
// one, of NULs and of letters (the copy of the shorter must not show the
// longer's bytes past its end); names of 2 to 4 bytes under prefixes of every
// length up to 140, past the longest the fixed-size moves take.
TEST(convert_listing, odd_bytes_among_plain_lines)
{
    std::string bare_lfs = "C:\\UPLOAD\r\n";
    const std::size_t start = bare_lfs.size();
    for (std::size_t lf = 2; lf < 130; ++lf) {
        std::string lines;
        while (lines.size() + 7 <= lf)
            lines += "NN\r\n";
        lines += std::string(lf - lines.size(), 'L') + "\n";
        for (int more = 0; more < 20; ++more)
            lines += "MM\r\n";
        // Each group starts on a block's first byte, so that its bare LF
        // lands at byte `lf` of the group's first two blocks.
        bare_lfs += std::string((64 - (bare_lfs.size() - start) % 64) % 64, '\n') + lines;
    }
    std::string copies;
    for (const char byte : {'\0', 'N'})
        for (std::size_t longer = 3; longer <= 80; ++longer)
            for (std::size_t shorter = 2; shorter < longer; ++shorter)
                copies += std::string(longer - 1, byte) + "\r" + std::string(1, byte) + "\r\n"
                          + std::string(shorter - 1, byte) + "\r" + std::string(1, byte) + "\n";
    std::string long_prefixes;
    for (std::size_t prefix = 1; prefix <= 140; ++prefix) {
        long_prefixes += std::string(prefix - 1, 'D') + "\\\r\n";
        for (int name = 0; name < 30; ++name)
            long_prefixes += std::string(2 + name % 3, 'N') + (name < 15 ? "\r\n" : "\n");
    }
    for (const std::string* listing : {&bare_lfs, &copies, &long_prefixes}) {
        const std::string expected = model_path_list(*listing);
        for (std::size_t size : {std::size_t{64}, DOS_TEXT_READ_SIZE})
            for (const runnable_line_scan& scan : runnable_line_scans())
                ASSERT_EQ(convert(*listing, size, scan.number), expected)
                    << "listing " << (listing == &bare_lfs ? "of bare LFs" : listing == &copies ? "of copies" : "of long prefixes")
                    << ", reads of " << size << ", " << scan.name << " lines";
    }
}

// The most a block can hand over in room: under a prefix of the longest the
// moves take, a first name of the longest they take whose line ends at the
// block's first byte, then as many names of the shortest as the block holds,
// each with LF alone. Written at every size of write buffer from below one
// line's moves up to a few bytes past the room the run needs, it must stay
// in the buffer (AddressSanitizer sees any byte past it), and at the room
// the run needs exactly, it is written in room. That room is the run's own
// path list and how far the last line's moves reach past its end.
TEST(convert_listing, the_worst_run_a_block_hands_over_fits_its_room_exactly)
{
    const std::string directory = std::string(LONG_PREFIX_MOVE - 1, 'D') + "\\";
    for (const bool cr_lf : {false, true}) {
        // Empty lines, which write nothing, put the first name's line end at
        // byte 128.
        const std::size_t first = LONG_NAME_MOVE - 2 - (cr_lf ? 1 : 0);
        std::string listing = directory + "\r\n";
        listing += std::string(128 - listing.size() - first - (cr_lf ? 1 : 0), '\n');
        listing += std::string(first, 'F') + (cr_lf ? "\r\n" : "\n");
        ASSERT_EQ(listing.size(), 129u);
        std::size_t lines = 1;
        while (listing.size() + SHORTEST_NAME + 1 <= 192) {
            listing += std::string(SHORTEST_NAME, 'N') + "\n";
            ++lines;
        }
        listing += "LAST\r\n";
        const std::string expected = model_path_list(listing);
        const std::size_t run = lines * directory.size() + first + (lines - 1) * SHORTEST_NAME + 2 * lines;
        const std::size_t last_reach = LONG_NAME_MOVE - SHORTEST_NAME - 2;
        if (!cr_lf) {
            EXPECT_EQ(run + last_reach, room_for_lines_within(64)) << "the room is more than the worst run needs";
        }
        for (std::size_t size = FIXED_LINE_ROOM - 1; size <= room_for_lines_within(64) + 3; ++size)
            for (const runnable_line_scan& scan : runnable_line_scans())
                ASSERT_EQ(convert(listing, DOS_TEXT_READ_SIZE, scan.number, size), expected)
                    << "write buffer of " << size << (cr_lf ? ", first line CR LF, " : ", ") << scan.name << " lines";
    }
}

// The model itself fed what its rules are about: a Ctrl-Z anywhere, a last
// line without a line end, either at a read's end, against the conversion.
TEST(convert_listing, the_model_agrees_on_ctrl_z_and_the_last_line)
{
    const std::string lines = "NAME\r\nC:\\UPLOAD\r\nFIRST.ZIP\nSEC\rOND\r\n";
    std::vector<std::string> listings;
    for (std::size_t at = 0; at <= lines.size(); ++at) {
        listings.push_back(lines.substr(0, at));
        listings.push_back(lines.substr(0, at) + "\x1a" + lines);
        listings.push_back(lines.substr(0, at) + "TAIL");
    }
    for (const std::string& listing : listings)
        for (std::size_t size : {std::size_t{3}, DOS_TEXT_READ_SIZE})
            for (const runnable_line_scan& scan : runnable_line_scans())
                ASSERT_EQ(convert(listing, size, scan.number), model_path_list(listing))
                    << "reads of " << size << ", " << scan.name << " lines: " << listing;
    EXPECT_EQ(model_path_list("AB\r\nC:\\X\x1a" "CD\r\nEF"), "AB\r\n");
    EXPECT_EQ(model_path_list("C:\\X\r\nAB\r\nCD"), "C:\\X\\AB\r\nC:\\X\\CD\r\n");
}

// Memory that runs out for a line's growth, two allocations in a row (the
// doubled size and the exact one), and then comes back: the line across two
// reads is not handed out cut, and the conversion says it was cut short, or
// it was converted whole.
TEST(convert_listing, memory_back_after_a_failed_growth_leaves_no_cut_line)
{
    const std::string listing = "C:\\UPLOAD\r\nFIRST.ZIP\r\n" + std::string(300, 'L') + "\r\nLAST.ZIP\r\n";
    const std::string whole = model_path_list(listing);
    for (const runnable_line_scan& scan : runnable_line_scans())
        for (std::size_t k = 1; k <= 8; ++k) {
            memory_source in{listing};
            string_sink out;
            conversion c = open_conversion(conversion_sizes{64, DOS_TEXT_WRITE_SIZE, DOS_TEXT_LINE_LIMIT}, scan.number);
            c.listing.source = in.source();
            c.output.sink = out.sink();
            conversion_end end;
            {
                const failing_growths two_fail(k, 2);
                end = convert_listing(c);
            }
            ASSERT_TRUE(flush(c.output));
            const std::string at = "growths " + std::to_string(k) + " and " + std::to_string(k + 1) + " fail, "
                                   + scan.name + " lines";
            if (end == conversion_end::whole_listing) {
                EXPECT_EQ(out.bytes, whole) << at;
            } else {
                EXPECT_EQ(end, conversion_end::listing_cut_short) << at;
                EXPECT_EQ(out.bytes, "C:\\UPLOAD\\FIRST.ZIP\r\n") << at;
            }
        }
}

// The line scan picked is the first of the list that this processor runs.
TEST(line_scans, the_one_picked_runs_here_and_is_the_first_that_does)
{
    const std::vector<runnable_line_scan> runnable = runnable_line_scans();
    ASSERT_FALSE(runnable.empty());
    EXPECT_EQ(best_line_scan(), runnable.front().number) << runnable.front().name;
    EXPECT_TRUE(line_scans::runs(best_line_scan()));
}

} // namespace
