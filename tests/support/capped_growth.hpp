// In a test program linked with -Wl,--wrap=realloc: while a cap is set, every
// realloc of more bytes than the cap fails, as it would with that much memory
// left, so that a test can make a line's growth run out where it chooses.
// malloc is left alone: the reader's and writer's first buffers are had.
#pragma once

#include <cstddef>

// Sets the cap for its lifetime.
struct capped_growth {
    explicit capped_growth(std::size_t most);
    ~capped_growth();
    capped_growth(const capped_growth&) = delete;
    capped_growth& operator=(const capped_growth&) = delete;
};
