// conversion_memory against the bytes a conversion really asks of the heap,
// counted by an allocator of this test (the program is linked with
// -Wl,--wrap=malloc,--wrap=realloc,--wrap=free): the plan lists every
// allocation, so its sum is the most a conversion holds at once, exactly.
#include "listing/convert_listing.hpp"
#include "support/memory_streams.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_realloc(void* old, std::size_t size);
void __real_free(void* block);
}

namespace {

// The blocks asked for while counting, with their sizes as asked.
struct counted_block {
    void* at;
    std::size_t size;
};
bool counting = false;
counted_block blocks[16];
std::size_t held = 0, most_held = 0;

counted_block* block_at(void* at)
{
    for (counted_block& block : blocks)
        if (block.at == at)
            return &block;
    return nullptr;
}

void count(void* old, void* now, std::size_t size)
{
    if (!counting)
        return;
    counted_block* block = old != nullptr ? block_at(old) : nullptr;
    if (old != nullptr && block == nullptr)
        return;  // a block from before the count
    if (block != nullptr) {
        held -= block->size;
        block->at = nullptr;
    }
    if (now == nullptr)
        return;
    counted_block* free_slot = block_at(nullptr);
    ASSERT_NE(free_slot, nullptr) << "more blocks than this count holds";
    *free_slot = {now, size};
    held += size;
    most_held = held > most_held ? held : most_held;
}

} // namespace

extern "C" {

void* __wrap_malloc(std::size_t size)
{
    void* const block = __real_malloc(size);
    count(nullptr, block, size);
    return block;
}

void* __wrap_realloc(void* old, std::size_t size)
{
    void* const block = __real_realloc(old, size);
    if (block != nullptr)
        count(old, block, size);
    return block;
}

void __wrap_free(void* block)
{
    if (counting && block != nullptr) {
        if (counted_block* counted = block_at(block)) {
            held -= counted->size;
            counted->at = nullptr;
        }
    }
    __real_free(block);
}

} // extern "C"

namespace {

// A directory line and a name line of the limit, so that dir_prefix and the
// copied line both reach their largest, read in reads far shorter than them;
// then ordinary lines. Small sizes and the sizes of a run.
TEST(conversion_memory, is_what_a_conversion_holds_at_its_largest)
{
    for (const conversion_sizes sizes : {conversion_sizes{2048, 8192, 16368}, conversion_sizes{2048, 2048, 16368},
                                         conversion_sizes{4096, 1 << 18, 1 << 16}, conversion_sizes{64, 1, 1000}}) {
        const std::string listing = "C:\\" + std::string(sizes.line_limit - 3, 'D') + "\r\n"
                                    + std::string(sizes.line_limit, 'N') + "\r\nC:\\UPLOAD\r\nFIRST.ZIP\r\n";
        memory_source in{listing};
        counting_sink out;
        const conversion_plan plan = plan_conversion(sizes);
        held = most_held = 0;
        counting = true;
        {
            conversion c = open_conversion(plan);
            c.listing.source = in.source();
            c.output.sink = out.sink();
            EXPECT_EQ(convert_listing(c), conversion_end::whole_listing);
            EXPECT_TRUE(flush(c.output));
        }
        counting = false;
        EXPECT_EQ(most_held, conversion_memory(plan))
            << "reads of " << sizes.read << ", writes of " << sizes.write << ", lines of " << sizes.line_limit;
        EXPECT_EQ(held, 0u) << "blocks left after the conversion";
        EXPECT_EQ(out.bytes, 2 * sizes.line_limit + 3 + 21);
    }
}

} // namespace
