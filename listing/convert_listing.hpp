// Turns a listing of names grouped under directory lines into a flat path
// list: the listing's format, written once.
//
// listing/ is the conversion, the same on every host: the line kinds and
// dir_prefix here, the path list's lines in path_list.hpp, DOS text (reading
// lines, buffered writing) in dos_text/, which knows nothing of the format. It
// sees bytes through byte_source and byte_sink only.
#pragma once

#include "listing/dos_text/reader.hpp"
#include "listing/path_list.hpp"

#include <cstddef>

// The format's own sizes: a line of at most 79 characters and its line end,
// and a directory prefix of at most 63 characters and the backslash added to
// it. Longer lines are taken whole, up to the line limit; room for these is
// had before any file is touched, so that a listing of such lines never runs
// out of memory once one is.
constexpr std::size_t ORDINARY_LINE = 80;
constexpr std::size_t ORDINARY_PREFIX = 64;

// What a run's memory allows: one read, one write, the longest line taken
// whole (and so the longest directory prefix, with its added backslash).
struct conversion_sizes {
    std::size_t read, write, line_limit;
};

// The sizes of hosts with memory to spare.
constexpr conversion_sizes ROOMY_CONVERSION_SIZES = {DOS_TEXT_READ_SIZE, DOS_TEXT_WRITE_SIZE, DOS_TEXT_LINE_LIMIT};

// The longest line whose copy fits in `room` bytes.
constexpr std::size_t line_limit_within(std::size_t room)
{
    return room - TEXT_SLACK;
}

// The listing's reader and the path list's writer for these sizes, their
// buffers had; either starts out failed when memory cannot be had.
dos_text_reader open_listing_reader(byte_source source, conversion_sizes sizes, std::size_t way = best_line_scan());
path_list_writer open_path_list(byte_sink sink, conversion_sizes sizes);

// The heap both take at most, where each allocation costs `per_allocation`
// bytes beside its own: their buffers, a line and a prefix of the limit, and
// the first rooms those outgrow, which a heap that never moves a block
// (DOS's) keeps as holes.
std::size_t conversion_memory(conversion_sizes sizes, std::size_t per_allocation);

enum class conversion_end {
    whole_listing,       // the listing was converted to its end
    listing_cut_short,   // the listing could not be taken further: a read failed, a line passed the limit,
                         // or no memory was left for a long line or directory
    path_list_failed,    // a write failed, and nothing more could reach the path list
};

// Reads the listing to its end (or to the first failure) and writes one
// path-list line for each name line. Both streams stay open: the caller owns
// them, and flushes the path list.
conversion_end convert_listing(dos_text_reader& listing, path_list_writer& path_list);
