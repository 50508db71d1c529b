// In a test program linked with -Wl,--wrap=realloc, the growth of lines and
// prefixes (realloc) as a test arranges it. malloc is left alone: the
// reader's and writer's first buffers are had.
//
// Every realloc fills the bytes it adds with lines ("XX\n" over and over),
// so that a scan of bytes never written hands out lines a test sees, where
// fresh memory's zeros would hide it.
#pragma once

#include <cstddef>

// While it lives, every realloc of more bytes than `most` fails, as it would
// with that much memory left, so that a line's growth runs out where the
// test chooses.
struct capped_growth {
    explicit capped_growth(std::size_t most);
    ~capped_growth();
    capped_growth(const capped_growth&) = delete;
    capped_growth& operator=(const capped_growth&) = delete;
};

// While it lives, of the reallocs counted from 1 at its start, the `first`-th
// and the `count` - 1 after it fail, and those after them succeed again: the
// memory that runs out for a moment.
struct failing_growths {
    failing_growths(std::size_t first, std::size_t count);
    ~failing_growths();
    failing_growths(const failing_growths&) = delete;
    failing_growths& operator=(const failing_growths&) = delete;
};
