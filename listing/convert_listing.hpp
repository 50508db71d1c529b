// Turns a listing of names grouped under directory lines into a flat path list.
//
// listing/ is the conversion, the same on every host: the line kinds and
// dir_prefix here, DOS text (reading lines, writing the path list) in dos_text/.
// It sees bytes through byte_source and byte_sink only and includes nothing
// from cli/.
#pragma once

#include "listing/dos_text/reader.hpp"
#include "listing/dos_text/writer.hpp"

#include <cstddef>

// Reads the listing to its end (or to the first failure) and writes one
// path-list line for each name line. It stops early once a write has failed,
// since nothing more can reach the output. Both streams stay open: the caller
// owns them and checks listing.failed and path_list.failed afterwards.
void convert_listing(dos_text_reader& listing, dos_text_writer& path_list);

// The heap a conversion takes at most, with a reader and a writer of these
// sizes, where each allocation costs `per_allocation` bytes beside its own.
std::size_t conversion_memory(std::size_t read_size, std::size_t write_size, std::size_t line_limit,
                              std::size_t per_allocation);
