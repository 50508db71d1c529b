// The block algorithm (scan_by_blocks.hpp) over compares of one byte at a
// time, in plain C++: slower than the search (doc/performance.md), which
// comes before it in every list, so it is never the one picked; it runs
// everywhere, so that every build's tests run the block algorithm that the
// vector compares of other line scans feed.
#pragma once

#include "listing/dos_text/line_scans/scan_by_blocks.hpp"

#include <cstdint>

struct byte_compares {
    static block_masks compare(const char* block, char marked)
    {
        block_masks masks{0, 0, 0};
        for (unsigned at = 0; at < 64; ++at) {
            const std::uint64_t bit = std::uint64_t{1} << at;
            masks.lfs |= block[at] == '\n' ? bit : 0;
            masks.crs |= block[at] == '\r' ? bit : 0;
            masks.marked |= block[at] == marked ? bit : 0;
        }
        return masks;
    }

    static std::uint64_t add_with_carry(std::uint64_t a, std::uint64_t b, unsigned char& carry)
    {
        std::uint64_t sum;
        const bool out = __builtin_add_overflow(a, b, &sum);
        const bool out_of_carry = __builtin_add_overflow(sum, std::uint64_t{carry}, &sum);
        carry = out || out_of_carry;
        return sum;
    }
};

struct scan_by_byte_blocks {
    static constexpr const char* name = "byte blocks";

    static bool runs() { return true; }

    template <typename On_line>
    __attribute__((noinline)) static line_scan_stop scan(const char* from, const char* end, On_line& on_line)
    {
        return block_scan<byte_compares>::scan(from, end, on_line);
    }
};
