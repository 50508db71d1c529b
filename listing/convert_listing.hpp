// Turns a listing of names grouped under directory lines into a flat path
// list: the listing's format, written once.
//
// listing/ is the conversion, the same on every host: the line kinds, the
// conversion's sizes and its memory plan here, the path list's lines and
// dir_prefix in path_list.hpp, DOS text (reading lines, buffered writing) in
// dos_text/, which knows nothing of the format. It sees bytes through
// byte_source and byte_sink only.
#pragma once

#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/writer.hpp"
#include "listing/path_list.hpp"

#include <cstddef>

// The format's own sizes: a line of at most 79 characters and its line end,
// and a directory prefix of at most 63 characters and the backslash added to
// it. Longer lines are taken whole, up to the line limit; room for these is
// had before any file is touched, so that a listing of such lines never runs
// out of memory once one is.
constexpr std::size_t ORDINARY_LINE = 80;
constexpr std::size_t ORDINARY_PREFIX = 64;

// The conversion's sizes: one read, one write, the longest line taken whole
// (and so the longest dir_prefix, with its added backslash).
struct conversion_sizes {
    std::size_t read, write, line_limit;
};

// The sizes of a run.
constexpr conversion_sizes RUN_CONVERSION_SIZES = {DOS_TEXT_READ_SIZE, DOS_TEXT_WRITE_SIZE, DOS_TEXT_LINE_LIMIT};

// Every allocation of a conversion of these sizes, each once: the reader's
// read buffer and copied line, the writer's buffer, dir_prefix. The openers
// allocate these and nothing else.
struct conversion_plan {
    dos_text_reader_plan listing;
    std::size_t output_buffer;  // with reserve_io_buffer
    path_list_plan paths;
};

conversion_plan plan_conversion(conversion_sizes sizes);

// The heap a conversion of this plan holds at its largest: the sum of its
// allocations at their largest (a grown room replaces the one before it).
std::size_t conversion_memory(const conversion_plan& plan);

// The streams and the path list of one conversion.
struct conversion {
    dos_text_reader listing;
    dos_text_writer output;
    path_list paths;
};

// A conversion with the buffers of its plan, its reads cut into lines by
// line_scans' `line_scan`; its streams are given their source and sink once
// the files are open. False in conversion_ready when memory could not be had.
conversion open_conversion(const conversion_plan& plan, std::size_t line_scan = best_line_scan());
conversion open_conversion(conversion_sizes sizes, std::size_t line_scan = best_line_scan());

inline bool conversion_ready(const conversion& c)
{
    return !c.listing.failed && !c.output.failed;
}

enum class conversion_end {
    whole_listing,       // the listing was converted to its end
    listing_cut_short,   // the listing could not be taken further: a read failed, a line passed the limit,
                         // or no memory was left for a long line or directory
    path_list_failed,    // a write failed, and nothing more could reach the path list
};

// Reads the listing to its end (or to the first failure) and writes one
// path-list line for each name line. Both streams stay open: the caller owns
// them, and flushes the output.
conversion_end convert_listing(conversion& c);
