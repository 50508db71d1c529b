// How the lines of a read are found: one way per instruction set, picked once
// from this target's table.
//
// listing/dos_text/lines/ is this interface; one header per way (search.hpp,
// avx2.hpp) over the steps they share (shared_steps.hpp); for_each_line.hpp,
// which runs the way a reader was opened with; and one table of ways per
// target (table_x86_64.cpp, table_any.cpp), the one source CMake picks. It is
// the only place that knows a processor. The ways work on the reader they are
// given (its read, its end, fill_dos_text and copy_line_part) and include
// nothing of it, so the reader can include them; nothing else of listing/
// includes this folder.
#pragma once

#include <cstddef>

enum class line_way {
    search,  // each line's end searched for with memchr (search.hpp)
    avx2,    // 64 bytes loaded from a line's start, x86-64 with AVX2 (avx2.hpp)
};

struct line_finder {
    const char* name;
    line_way way;
    bool (*runs)();  // whether this processor has what the way needs
};

// Zeros that follow every read (the reader writes them): a way may load this
// many bytes from the start of any line of the read and find no LF past it.
constexpr std::size_t LINE_LOOK_AHEAD = 64;

// This target's ways, fastest first; every table ends with the search, which
// runs everywhere.
struct line_finder_table {
    const line_finder* first;
    const line_finder* stop;
    const line_finder* begin() const { return first; }
    const line_finder* end() const { return stop; }
};
line_finder_table line_finders();

// The first way of the table that this processor runs.
line_finder best_line_finder();
