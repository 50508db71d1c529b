// Memory behind the reader's byte source and the writer's byte sink, for the
// unit tests, the fuzz target and the in-memory benchmark.
#pragma once

#include "listing/dos_text/byte_stream.hpp"

#include <cstring>
#include <string>
#include <string_view>

// Hands out `bytes`, which must outlive it, in reads of at most the size
// asked; then the end.
struct memory_source {
    std::string_view bytes;

    static long read(void* context, char* into, std::size_t capacity)
    {
        std::string_view& left = static_cast<memory_source*>(context)->bytes;
        const std::size_t n = capacity < left.size() ? capacity : left.size();
        if (n > 0)
            std::memcpy(into, left.data(), n);
        left.remove_prefix(n);
        return static_cast<long>(n);
    }
    byte_source source() { return {read, this}; }
};

// Appends every write to `bytes`.
struct string_sink {
    std::string bytes;

    static long write(void* context, const char* from, std::size_t length)
    {
        static_cast<string_sink*>(context)->bytes.append(from, length);
        return static_cast<long>(length);
    }
    byte_sink sink() { return {write, this}; }
};
