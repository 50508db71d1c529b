// Turns a listing of names grouped under directory lines into a flat path list.
#pragma once

#include "platform/dos_text_reader.hpp"
#include "platform/dos_text_writer.hpp"

// Reads the listing to its end (or to the first failure) and writes one
// path-list line for each name line. It stops early once a write has failed,
// since nothing more can reach the output. Both streams stay open: the caller
// owns them and checks listing.failed and path_list.failed afterwards.
void convert_listing(dos_text_reader& listing, dos_text_writer& path_list);
