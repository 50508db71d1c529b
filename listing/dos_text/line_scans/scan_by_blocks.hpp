// Lines found in fixed blocks of 64 bytes, the algorithm written once over
// the compares an instruction set supplies: each block is loaded once, at a
// place that waits on no line before it, and compared with LF, CR and the
// marked byte, giving one bit a byte; its lines are handed out from those
// masks, the ones that hold no marked byte or stray CR by a loop of a few
// instructions a line. The masks' algebra is plain 64-bit arithmetic, which
// every processor runs.
//
// A line scan of blocks is a struct of its own (scan_by_avx2.hpp,
// scan_by_byte_blocks.hpp) whose scan() calls block_scan<Compares>::scan,
// where Compares gives
//
//   static block_masks compare(const char* block, char marked);
//   static std::uint64_t add_with_carry(std::uint64_t a, std::uint64_t b, unsigned char& carry);
//
// the masks of the 64 bytes from `block`, and a + b + carry with the carry
// out left in `carry` (one instruction where the processor has one, which
// a compiler does not find in the portable sum). scan() is where an instruction
// set's target attribute goes, with `flatten`, so that the compares and the
// algorithm are inlined into it and built for that instruction set.
#pragma once

#include "listing/dos_text/line_scans/line_scan.hpp"

#include <cstdint>

// Bit i for the block's byte i.
struct block_masks {
    std::uint64_t lfs, crs, marked;
};

template <typename Compares>
struct block_scan {
    // Adds to `lfs` the bits of `marks` and the carry in, as one 64-bit sum
    // over the bits that are not LFs: a carry runs up from each marked byte
    // through the bytes after it and stops at the next LF, which it sets. So
    // the LFs of the sum are those that end a line holding a marked byte, and
    // the carry out tells that the line still under way holds one.
    __attribute__((always_inline)) static std::uint64_t lfs_after_marks(std::uint64_t lfs, std::uint64_t marks,
                                                                        unsigned char& carry)
    {
        return Compares::add_with_carry(~lfs, marks, carry) & lfs;
    }

    __attribute__((always_inline)) static std::size_t lowest_bit(std::uint64_t bits)
    {
        return static_cast<std::size_t>(__builtin_ctzll(bits));
    }

    // How the lines handed out together end: with LF alone, all with CR LF,
    // or either, as cr_lfs tells line by line. Listings are written one way
    // or the other throughout, so the loop is made for each.
    enum class line_ends { lf, cr_lf, either };

    // Where the text of the line that ends at the block's byte `lf` ends.
    template <line_ends ENDS>
    __attribute__((always_inline)) static const char* text_end(const char* block, std::size_t lf, std::uint64_t cr_lfs)
    {
        return ENDS == line_ends::lf      ? block + lf
               : ENDS == line_ends::cr_lf ? block + lf - 1
                                          : block + lf - ((cr_lfs >> lf) & 1);
    }

    // Hands out the lines that end at the LFs of `lfs`, which hold no odd
    // byte: where the next line starts, or null when on_line stops them.
    // While the handler has room for them, they go to take_plain_line.
    template <line_ends ENDS, typename On_line>
    __attribute__((always_inline)) static const char* hand_out_plain_ending(const char* block, std::uint64_t lfs,
                                                                           std::uint64_t cr_lfs, const char* line,
                                                                           On_line& on_line)
    {
        if constexpr (takes_plain_lines<On_line>::value) {
            if (lfs != 0 && on_line.room_for_plain_lines(64)) {
                for (;;) {
                    const std::uint64_t rest = lfs & (lfs - 1);
                    const std::size_t lf = lowest_bit(lfs);
                    lfs = rest;
                    const std::string_view text(line,
                                                static_cast<std::size_t>(text_end<ENDS>(block, lf, cr_lfs) - line));
                    if (__builtin_expect(!on_line.take_plain_line(text, ENDS == line_ends::cr_lf), 0)) {
                        if (!on_line(scanned_line{text, false}))
                            return nullptr;
                        line = block + lf + 1;
                        break;
                    }
                    line = block + lf + 1;
                    if (lfs == 0)
                        break;
                }
            }
        }
        while (lfs != 0) {
            const std::size_t lf = lowest_bit(lfs);
            lfs &= lfs - 1;
            const char* const end = text_end<ENDS>(block, lf, cr_lfs);
            if (!on_line(scanned_line{std::string_view(line, static_cast<std::size_t>(end - line)), false}))
                return nullptr;
            line = block + lf + 1;
        }
        return line;
    }

    template <typename On_line>
    __attribute__((always_inline)) static const char* hand_out_plain(const char* block, std::uint64_t lfs,
                                                                    std::uint64_t cr_lfs, const char* line,
                                                                    On_line& on_line)
    {
        if ((lfs & cr_lfs) == 0)
            return hand_out_plain_ending<line_ends::lf>(block, lfs, cr_lfs, line, on_line);
        if ((lfs & ~cr_lfs) == 0)
            return hand_out_plain_ending<line_ends::cr_lf>(block, lfs, cr_lfs, line, on_line);
        return hand_out_plain_ending<line_ends::either>(block, lfs, cr_lfs, line, on_line);
    }

    template <typename On_line>
    __attribute__((always_inline)) static line_scan_stop scan(const char* from, const char* end, On_line& handler)
    {
        static_assert(TEXT_SLACK >= 64, "a block begun before the end stays in the zeros past it");
        On_line on_line = handler;
        const char* line = from;      // where the line under way starts
        std::uint64_t cr_before = 0;  // 1 when the byte before the block is a CR
        unsigned char odd_carry = 0, stray_carry = 0;
        line_scan_stop stop{line_scan_stop::read_done, end};
        for (const char* block = from; block < end; block += 64) {
            const block_masks masks = Compares::compare(block, On_line::marked_byte);
            const std::uint64_t lfs = masks.lfs;
            const std::uint64_t after_crs = masks.crs << 1 | cr_before;
            cr_before = masks.crs >> 63;
            // A CR is stray unless an LF follows it: the byte after a stray
            // CR, in the same line, stands for it.
            const std::uint64_t stray_crs = after_crs & ~lfs;
            const std::uint64_t cr_lfs = after_crs & lfs;
            std::uint64_t odd_lfs = lfs_after_marks(lfs, stray_crs | masks.marked, odd_carry);
            const std::uint64_t stray_lfs = lfs_after_marks(lfs, stray_crs, stray_carry);
            std::uint64_t left = lfs;
            // The plain lines up to each odd one, then the odd one itself: a
            // line holding the marked byte, or one the reader copies without
            // its CRs.
            while (odd_lfs != 0) {
                const std::uint64_t odd = odd_lfs & (0 - odd_lfs);
                odd_lfs ^= odd;
                line = hand_out_plain(block, left & (odd - 1), cr_lfs, line, on_line);
                if (line == nullptr) {
                    stop = {line_scan_stop::on_line_stopped, nullptr};
                    break;
                }
                if (odd & stray_lfs) {
                    stop = {line_scan_stop::stray_cr, line};
                    break;
                }
                left &= ~(odd | (odd - 1));
                const std::size_t lf = lowest_bit(odd);
                const char* const end = text_end<line_ends::either>(block, lf, cr_lfs);
                if (!on_line(scanned_line{std::string_view(line, static_cast<std::size_t>(end - line)), true})) {
                    stop = {line_scan_stop::on_line_stopped, nullptr};
                    break;
                }
                line = block + lf + 1;
            }
            if (stop.why != line_scan_stop::read_done)
                break;
            line = hand_out_plain(block, left, cr_lfs, line, on_line);
            if (line == nullptr) {
                stop = {line_scan_stop::on_line_stopped, nullptr};
                break;
            }
        }
        if (stop.why == line_scan_stop::read_done)
            stop.at = line < end ? line : end;
        handler = on_line;
        return stop;
    }
};
