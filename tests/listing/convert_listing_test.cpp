// Listing bytes in, path-list bytes out, read through buffers of many sizes.
#include "listing/convert_listing.hpp"
#include "support/memory_streams.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct conversion_case {
    const char* what;
    std::string listing;
    std::string path_list;
};

using namespace std::string_literals;

const conversion_case CASES[] = {
    {"worked example",
     "C:\\UPLOAD\r\nFIRST.ZIP\r\nSECOND.ARC\r\n\r\nD:\\TOOLS\\\r\nX.EXE\r\nC:\\DOC\\NOTE.TXT\r\n",
     "C:\\UPLOAD\\FIRST.ZIP\r\nC:\\UPLOAD\\SECOND.ARC\r\nD:\\TOOLS\\X.EXE\r\n"},
    {"empty listing", "", ""},
    {"Ctrl-Z as first byte", "\x1a" "C:\\A\r\nX.EXE\r\n", ""},
    {"text after Ctrl-Z is ignored", "C:\\A\r\nX.EXE\r\n\x1a" "C:\\B\r\nY.EXE\r\n", "C:\\A\\X.EXE\r\n"},
    {"Ctrl-Z inside a line ends it there", "C:\\A\nNAME\x1aMORE\nOTHER\n", "C:\\A\\NAME\r\n"},
    {"last line without line end", "C:\\A\nLAST.TXT", "C:\\A\\LAST.TXT\r\n"},
    {"last line with line end written once", "C:\\A\nLAST.TXT\n", "C:\\A\\LAST.TXT\r\n"},
    {"LF and CR LF alike", "C:\\A\nB.C\r\nD.E\n", "C:\\A\\B.C\r\nC:\\A\\D.E\r\n"},
    {"CR anywhere is dropped", "C:\r\\A\r\r\nNA\rME\r\n\rX\r\n", "C:\\A\\NAME\r\n"},
    {"short lines ignored, prefix kept", "C:\\A\n\nX\n\\\n\r\nB.C\n", "C:\\A\\B.C\r\n"},
    {"two characters is a name", "C:\\A\nA:\n", "C:\\A\\A:\r\n"},
    {"no second backslash", "D:\\TOOLS\\\nX.EXE\n", "D:\\TOOLS\\X.EXE\r\n"},
    {"full path is a directory line", "C:\\DOC\\NOTE.TXT\nYY\n", "C:\\DOC\\NOTE.TXT\\YY\r\n"},
    {"directory line replaces the last", "C:\\A\nD:\\B\nF.TXT\nE:\\EMPTY\n", "D:\\B\\F.TXT\r\n"},
    {"blanks and case kept", "C:\\My Dir \nfile name.Txt\n  \n",
     "C:\\My Dir \\file name.Txt\r\nC:\\My Dir \\  \r\n"},
    {"duplicates kept", "C:\\A\nF.TXT\nF.TXT\nD:\\B\nF.TXT\n",
     "C:\\A\\F.TXT\r\nC:\\A\\F.TXT\r\nD:\\B\\F.TXT\r\n"},
    {"name before any directory line is bare", "EARLY.TXT\nC:\\A\nLATE.TXT\n",
     "EARLY.TXT\r\nC:\\A\\LATE.TXT\r\n"},
    {"8-bit and NUL bytes as they stand", "C:\\\x82T\xc9\nNA\0ME\n"s, "C:\\\x82T\xc9\\NA\0ME\r\n"s},
    {"long lines taken whole", "C:\\" + std::string(200, 'D') + "\n" + std::string(300, 'N') + "\n",
     "C:\\" + std::string(200, 'D') + "\\" + std::string(300, 'N') + "\r\n"},
};

// Small sizes put every read boundary inside CR LF pairs, lines and Ctrl-Z.
const std::size_t BUFFER_SIZES[] = {1, 2, 3, 7, 64, 4096, DOS_TEXT_READ_SIZE};

std::string convert(const std::string& listing_bytes, std::size_t buffer_size,
                    window_scan scan = best_window_scan())
{
    memory_source in{listing_bytes};
    string_sink out;
    dos_text_reader listing = open_dos_text_reader(in.source(), buffer_size, DOS_TEXT_LINE_LIMIT, scan);
    dos_text_writer path_list = open_dos_text_writer(out.sink());
    convert_listing(listing, path_list);
    EXPECT_TRUE(flush(path_list));
    EXPECT_FALSE(listing.failed);
    return out.bytes;
}

struct scans {
    named_window_scan all[8];
    std::size_t count = runnable_window_scans(all, 8);
    const named_window_scan* begin() const { return all; }
    const named_window_scan* end() const { return all + count; }
};

TEST(convert_listing, table_of_listings)
{
    for (const named_window_scan& scan : scans{})
        for (const conversion_case& c : CASES)
            EXPECT_EQ(convert(c.listing, DOS_TEXT_READ_SIZE, scan.scan), c.path_list)
                << c.what << ", " << scan.name << " scan";
}

// The same path list whatever the read size and wherever the reads end. A
// lead of CRs and empty lines changes nothing in the path list but moves every
// byte after it, so each CR LF, Ctrl-Z, backslash and line end of the table
// meets a read boundary at every offset of every buffer size below 65, in
// every scan this processor runs.
TEST(convert_listing, same_path_list_for_every_buffer_size_and_offset)
{
    const std::string LEAD_PATTERN = "\r\n\n\r\r\n";
    for (const conversion_case& c : CASES) {
        for (std::size_t shift = 0; shift <= 64; ++shift) {
            std::string lead;
            while (lead.size() < shift)
                lead += LEAD_PATTERN[lead.size() % LEAD_PATTERN.size()];
            for (std::size_t size : BUFFER_SIZES)
                for (const named_window_scan& scan : scans{})
                    ASSERT_EQ(convert(lead + c.listing, size, scan.scan), c.path_list)
                        << c.what << ", buffer of " << size << ", shifted by " << shift << ", "
                        << scan.name << " scan";
        }
    }
}

} // namespace
