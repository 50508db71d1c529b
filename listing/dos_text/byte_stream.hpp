// Where the reader's bytes come from and the writer's bytes go: a file on
// every host, memory in tests and benchmarks.
#pragma once

#include <cstddef>

struct byte_source {
    // Fills into[0 .. capacity) with the next bytes: how many, 0 at the end,
    // -1 when reading failed.
    long (*read)(void* context, char* into, std::size_t capacity);
    void* context;
};

struct byte_sink {
    // Takes bytes[0 .. length) or a part of them: how many, or -1 when writing
    // failed.
    long (*write)(void* context, const char* bytes, std::size_t length);
    void* context;
};
