// Listings in three shapes, CR LF line ends and a blank line after some
// groups, for the benchmarks and the tests, and listings of odd bytes for the
// tests; the same seed gives the same bytes everywhere.
#pragma once

#include <cstdint>
#include <string>

enum class listing_shape {
    dos_names,    // 5 to 40 names in 8.3 form under directory lines of 1 to 4 levels
    long_paths,   // prefixes of 28 to 58 bytes, paths of 40 to 70
    short_names,  // names of 2 or 3 bytes under prefixes of 4 to 6
};

// Every shape with its name, as make_listing and the benchmark call them.
struct named_shape {
    const char* name;
    listing_shape shape;
};
constexpr named_shape LISTING_SHAPES[] = {{"8.3", listing_shape::dos_names},
                                          {"long", listing_shape::long_paths},
                                          {"short", listing_shape::short_names}};

// The shape named "8.3", "long" or "short"; false for any other name.
bool shape_named(const char* name, listing_shape& shape);

// Appends whole groups (a directory line and its names) to `out` until it
// holds at least `size` bytes.
void make_listing(std::string& out, std::uint64_t size, std::uint64_t seed,
                  listing_shape shape = listing_shape::dos_names);

// Appends lines of odd bytes to `out` until it holds at least `size` bytes:
// NULs, 8-bit bytes and stray CRs in lines; CR LF, LF, CR CR LF and empty
// lines; lines short, ordinary and longer than a read of 2 KiB; now and then
// no last line end, or a Ctrl-Z with text after it.
void make_odd_listing(std::string& out, std::uint64_t size, std::uint64_t seed);
