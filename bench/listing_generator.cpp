/*
 * Builds listing text from one generator whose state runs through every choice, so adding,
 * dropping or reordering a draw changes what follows for the same seed.
 */
#include "listing_generator.hpp"

namespace {

// splitmix64: small, fast, and the same on every platform and library.
struct random_bytes {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must not be 0, as the remainder would divide by it.
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
};

const char NAME_CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
const char* const EXTENSIONS[] = {"EXE", "COM", "TXT", "DOC", "ZIP", "ARC", "BAT", "SYS",
                                  "DAT", "BAS", "C",   "H",   "OBJ", "LIB", "PAS", ""};

void append_name(std::string& out, random_bytes& rng, unsigned max_length)
{
    unsigned length = 1 + rng.below(max_length);
    // The - 1 keeps the array's closing NUL out of the names.
    for (unsigned i = 0; i < length; ++i)
        out += NAME_CHARS[rng.below(sizeof NAME_CHARS - 1)];
}

} // namespace

void make_listing(std::string& out, std::uint64_t size, std::uint64_t seed)
{
    random_bytes rng{seed};
    // Tested only between groups, so the last may run past size; bytes already in out count.
    while (out.size() < size) {
        out += static_cast<char>('C' + rng.below(3));
        out += ":";
        for (unsigned depth = 1 + rng.below(4); depth > 0; --depth) {
            out += '\\';
            append_name(out, rng, 8);
        }
        if (rng.below(4) == 0)
            out += '\\';
        out += "\r\n";
        for (unsigned names = 5 + rng.below(36); names > 0; --names) {
            append_name(out, rng, 8);
            // 16 must match the entries in EXTENSIONS; the empty one gives a name without a dot.
            const char* extension = EXTENSIONS[rng.below(16)];
            if (*extension != '\0') {
                out += '.';
                out += extension;
            }
            out += "\r\n";
        }
        if (rng.below(3) == 0)
            out += "\r\n";
    }
}
