#include "support/listing_generator.hpp"

#include <cstring>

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
    // `n` must not be 0, as it is the divisor.
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
    // Both ends are included, and `low` must not exceed `high`, or the unsigned subtraction wraps.
    unsigned between(unsigned low, unsigned high) { return low + below(high - low + 1); }
};

// Holds no backslash, since one would turn a name into a directory line.
const char NAME_CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
// The 16 in append_dos_group must match the number of entries; the empty one gives a name without
// a dot.
const char* const EXTENSIONS[] = {"EXE", "COM", "TXT", "DOC", "ZIP", "ARC", "BAT", "SYS",
                                  "DAT", "BAS", "C",   "H",   "OBJ", "LIB", "PAS", ""};

void append_chars(std::string& out, random_bytes& rng, unsigned length)
{
    for (unsigned i = 0; i < length; ++i)
        out += NAME_CHARS[rng.below(sizeof NAME_CHARS - 1)];
}

void append_dos_group(std::string& out, random_bytes& rng)
{
    out += static_cast<char>('C' + rng.below(3));
    out += ":";
    for (unsigned depth = 1 + rng.below(4); depth > 0; --depth) {
        out += '\\';
        append_chars(out, rng, 1 + rng.below(8));
    }
    // One directory line in four ends in a backslash, so both forms occur.
    if (rng.below(4) == 0)
        out += '\\';
    out += "\r\n";
    for (unsigned names = 5 + rng.below(36); names > 0; --names) {
        append_chars(out, rng, 1 + rng.below(8));
        const char* extension = EXTENSIONS[rng.below(16)];
        if (*extension != '\0') {
            out += '.';
            out += extension;
        }
        out += "\r\n";
    }
}

// A directory line whose prefix (the line, with the backslash the conversion
// appends where it does not end in one) is `length` bytes, at least 4:
// folders of up to 12 characters, under a drive where there is room for one.
void append_directory(std::string& out, random_bytes& rng, unsigned length)
{
    std::string line = length >= 8 ? std::string(1, static_cast<char>('C' + rng.below(3))) + ":\\" : "\\";
    for (unsigned left = length - static_cast<unsigned>(line.size()); left > 0;) {
        unsigned folder = left - 1 <= 12 ? left - 1 : rng.between(1, 12);
        // With 14 bytes left and a folder of 12, one byte would remain; cutting the folder to 11
        // leaves 2, enough for one more character and its backslash.
        if (left - 1 - folder == 1)
            --folder;  // a folder needs a character besides its backslash
        append_chars(line, rng, folder);
        line += '\\';
        left -= folder + 1;
    }
    if (rng.below(2) == 0)
        line.pop_back();
    out += line;
    out += "\r\n";
}

void append_sized_group(std::string& out, random_bytes& rng, unsigned prefix_low, unsigned prefix_high,
                        unsigned path_low, unsigned path_high, unsigned name_low, unsigned name_high)
{
    const unsigned prefix = rng.between(prefix_low, prefix_high);
    append_directory(out, rng, prefix);
    for (unsigned names = 5 + rng.below(36); names > 0; --names) {
        // A nonzero `path_high` sizes the whole path, not the name. A prefix of 58 with paths of
        // 40 to 70 draws from 60 to 70, giving names of 2 to 12 bytes; `path_high` must be at
        // least the prefix plus 2.
        unsigned name = path_high > 0 ? rng.between(path_low > prefix + 2 ? path_low : prefix + 2, path_high) - prefix
                                      : rng.between(name_low, name_high);
        append_chars(out, rng, name);
        out += "\r\n";
    }
}

// One line of an odd listing: any byte but LF, CR and Ctrl-Z, with a
// backslash in some, stray CRs now and then, and a length that is short,
// ordinary or long enough to cross a read of 2 KiB.
void append_odd_line(std::string& out, random_bytes& rng)
{
    const unsigned kind = rng.below(16);
    const unsigned length = kind < 3 ? rng.below(2) : kind < 14 ? rng.between(2, 80) : rng.between(300, 3000);
    const bool directory = rng.below(3) == 0;
    for (unsigned i = 0; i < length; ++i) {
        const unsigned pick = rng.below(40);
        if (pick == 0)
            out += '\r';
        else if (pick == 1)
            out += '\0';
        else if (pick < 4)
            out += static_cast<char>(0x80 + rng.below(128));
        else if (pick == 4 && directory)
            out += '\\';
        else if (pick == 5)
            out += ' ';
        else
            out += NAME_CHARS[rng.below(sizeof NAME_CHARS - 1)];
    }
    if (directory && rng.below(2) == 0)
        out += '\\';
}

} // namespace

void make_odd_listing(std::string& out, std::uint64_t size, std::uint64_t seed)
{
    random_bytes rng{seed};
    while (out.size() < size) {
        append_odd_line(out, rng);
        const unsigned end = rng.below(8);
        out += end < 4 ? "\r\n" : end < 6 ? "\n" : end == 6 ? "\r\r\n" : "\r\r\n\n";
    }
    // The last line's end, or none; now and then a Ctrl-Z inside, with
    // text after it.
    if (rng.below(3) == 0)
        append_odd_line(out, rng);
    if (!out.empty() && rng.below(6) == 0)
        out.insert(rng.below(static_cast<unsigned>(out.size())), "\x1A");
}

// Leaves `shape` untouched when no name matches.
bool shape_named(const char* name, listing_shape& shape)
{
    for (const named_shape& s : LISTING_SHAPES)
        if (std::strcmp(s.name, name) == 0) {
            shape = s.shape;
            return true;
        }
    return false;
}

void make_listing(std::string& out, std::uint64_t size, std::uint64_t seed, listing_shape shape)
{
    random_bytes rng{seed};
    // Bytes already in `out` count towards `size`, and the last group may run past it.
    while (out.size() < size) {
        switch (shape) {
        case listing_shape::dos_names:
            append_dos_group(out, rng);
            break;
        case listing_shape::long_paths:
            append_sized_group(out, rng, 28, 58, 40, 70, 0, 0);
            break;
        case listing_shape::short_names:
            append_sized_group(out, rng, 4, 6, 0, 0, 2, 3);
            break;
        }
        if (rng.below(3) == 0)
            out += "\r\n";
    }
}
