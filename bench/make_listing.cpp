// Writes a listing of about SIZE_IN_MB million bytes to standard output; the
// same SEED and SHAPE give the same bytes.
//   make_listing SIZE_IN_MB [SEED [8.3|long|short]]
#include "support/listing_generator.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    listing_shape shape = listing_shape::dos_names;
    if (argc < 2 || argc > 4 || (argc == 4 && !shape_named(argv[3], shape))) {
        std::fputs("usage: make_listing SIZE_IN_MB [SEED [8.3|long|short]]\n", stderr);
        return 2;
    }
    const std::uint64_t target = std::strtoull(argv[1], nullptr, 10) * 1000000ULL;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    // A group at a time, in chunks of about a megabyte: the memory used stays
    // small whatever the size asked for.
    std::string chunk;
    for (std::uint64_t written = 0, part = 0; written < target; ++part) {
        chunk.clear();
        make_listing(chunk, std::min<std::uint64_t>(target - written, 1000000), seed * 1000003 + part, shape);
        if (std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size())
            return 1;
        written += chunk.size();
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
