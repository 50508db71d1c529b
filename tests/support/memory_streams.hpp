// Memory behind the reader's byte source and the writer's byte sink, for the
// unit tests, the fuzz target and the in-memory benchmark.
#pragma once

#include "listing/dos_text/byte_stream.hpp"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Hands out `bytes`, which must outlive it, in reads of at most the size
// asked; then the end, or with `fails`, a failed read (-1).
struct memory_source {
    std::string_view bytes;
    bool fails = false;

    static long read(void* context, char* into, std::size_t capacity)
    {
        auto& self = *static_cast<memory_source*>(context);
        const std::size_t n = capacity < self.bytes.size() ? capacity : self.bytes.size();
        if (n == 0)
            return self.fails ? -1 : 0;
        std::memcpy(into, self.bytes.data(), n);
        self.bytes.remove_prefix(n);
        return static_cast<long>(n);
    }
    byte_source source() { return {read, this}; }
};

// Appends what it takes to `bytes`: at most `per_call` bytes a call, as a
// pipe or a signal may cut a write short; once `room` bytes are taken, each
// write fails: -1, as on a full disk, or with `full_takes_nothing`, takes 0
// bytes, as DOS reports a full disk. `writes_when_full` counts those writes;
// past 100 of them each is -1, so that a writer that would try again for
// ever stops.
struct string_sink {
    std::string bytes;
    std::size_t per_call = static_cast<std::size_t>(-1);
    std::size_t room = static_cast<std::size_t>(-1);
    bool full_takes_nothing = false;
    std::size_t writes_when_full = 0;

    static long write(void* context, const char* from, std::size_t length)
    {
        auto& self = *static_cast<string_sink*>(context);
        std::size_t n = length < self.per_call ? length : self.per_call;
        n = n < self.room - self.bytes.size() ? n : self.room - self.bytes.size();
        if (n == 0) {
            ++self.writes_when_full;
            return self.full_takes_nothing && self.writes_when_full <= 100 ? 0 : -1;
        }
        self.bytes.append(from, n);
        return static_cast<long>(n);
    }
    byte_sink sink() { return {write, this}; }
};

// Counts the bytes it takes and keeps none of them: for a benchmark that must
// not time a growing string, and a test that must not count it on the heap.
struct counting_sink {
    std::size_t bytes = 0;

    static long write(void* context, const char*, std::size_t length)
    {
        static_cast<counting_sink*>(context)->bytes += length;
        return static_cast<long>(length);
    }
    byte_sink sink() { return {write, this}; }
};
