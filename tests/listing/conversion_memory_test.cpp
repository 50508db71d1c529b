// conversion_memory against the heap a conversion really holds, with glibc's
// own account of it: the budget DOS sizes its buffers by must cover every
// buffer the openers and the conversion allocate, and no more than those.
#include "listing/convert_listing.hpp"
#include "support/memory_streams.hpp"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// In use, as glibc counts it: with no per-thread cache (which counts freed
// blocks as in use: GLIBC_TUNABLES=glibc.malloc.tcache_count=0, set by the
// test's CTest entry), and no block mapped on its own (past the mmap
// threshold, counted by whole pages).
std::size_t heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// glibc's most per allocation: an 8-byte header, rounded up to 16.
constexpr std::size_t MOST_PER_ALLOCATION = 24;

// A directory line and a name line of the limit, so that the prefix and the
// copied line both reach their largest, read in reads far shorter than them;
// then ordinary lines. DOS's sizes, and the sizes of roomier hosts.
TEST(conversion_memory, covers_what_a_conversion_holds_at_its_largest_and_no_more)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    ASSERT_TRUE(tunables != nullptr && std::strstr(tunables, "glibc.malloc.tcache_count=0") != nullptr)
        << "run with GLIBC_TUNABLES=glibc.malloc.tcache_count=0";
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    for (const conversion_sizes sizes : {conversion_sizes{2048, 8192, 16368}, conversion_sizes{2048, 2048, 16368},
                                         conversion_sizes{4096, 1 << 18, 1 << 16}}) {
        const std::string listing = "C:\\" + std::string(sizes.line_limit - 3, 'D') + "\r\n"
                                    + std::string(sizes.line_limit, 'N') + "\r\nC:\\UPLOAD\r\nFIRST.ZIP\r\n";
        memory_source in{listing};
        counting_sink out;
        const std::size_t before = heap_in_use();
        {
            dos_text_reader reader = open_listing_reader(in.source(), sizes);
            path_list_writer writer = open_path_list(out.sink(), sizes);
            ASSERT_EQ(convert_listing(reader, writer), conversion_end::whole_listing);
            const std::size_t held = heap_in_use() - before;
            if (held == 0)
                GTEST_SKIP() << "this allocator gives no account of the heap (a sanitizer's)";
            EXPECT_LE(held, conversion_memory(sizes, MOST_PER_ALLOCATION))
                << "reads of " << sizes.read << ", writes of " << sizes.write << ", lines of " << sizes.line_limit;
            // glibc takes back the first rooms that a line and a prefix of the
            // limit outgrow, which the budget counts as holes.
            const std::size_t first_rooms = ORDINARY_LINE + ORDINARY_PREFIX + 2 * TEXT_SLACK;
            EXPECT_GE(held + first_rooms, conversion_memory(sizes, 0))
                << "reads of " << sizes.read << ", writes of " << sizes.write << ", lines of " << sizes.line_limit;
            ASSERT_TRUE(flush(writer.text));
        }
        EXPECT_EQ(out.bytes, 2 * sizes.line_limit + 3 + 21);
    }
}

} // namespace
