// Realistic listings for benchmarks: DOS directory lines with 5 to 40 names in
// 8.3 form under each, CR LF line ends, a blank line after some groups.
#pragma once

#include <cstdint>
#include <string>

// Appends whole groups (a directory line and its names) to `out` until it
// holds at least `size` bytes. The same seed gives the same bytes everywhere.
void make_listing(std::string& out, std::uint64_t size, std::uint64_t seed);
