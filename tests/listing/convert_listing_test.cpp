// Listing bytes in, path-list bytes out, read through buffers of many sizes.
#include "listing/convert_listing.hpp"
#include "support/conversion_cases.hpp"
#include "support/memory_streams.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cases of tests/conversions, which every host's end-to-end runs share.
std::vector<conversion_case> conversion_cases()
{
    return read_conversion_cases(LSTPATHS_CONVERSIONS_DIR);
}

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
    const std::vector<conversion_case> cases = conversion_cases();
    ASSERT_GE(cases.size(), 19u);
    for (const named_window_scan& scan : scans{})
        for (const conversion_case& c : cases)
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
    for (const conversion_case& c : conversion_cases()) {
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
