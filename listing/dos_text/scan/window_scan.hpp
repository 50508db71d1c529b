// How a read is cut into lines, one way per instruction set, picked once:
// 64-byte window masks built by a scan, 64 bytes loaded from a line's start
// for every line they hold, or a search for each line's end.
//
// listing/dos_text/scan/ is this interface, one file per instruction set
// (portable, sse2) and one pick per target (pick_x86, pick_portable,
// pick_dos), which CMake chooses. Only the reader uses it; it includes nothing
// else of the tree.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t WINDOW_BYTES = 64;

// Bit i stands for byte i of the window.
struct text_window {
    std::uint64_t lf, cr, backslash;
};

// Indexes `count` windows, the first at `bytes`, into windows[0 .. count).
// All count * WINDOW_BYTES bytes must be readable.
using window_scan = void (*)(const char* bytes, std::size_t count, text_window* windows);

enum class line_search {
    windows,  // a read indexed into window masks by `scan` (lines_by_windows.hpp)
    vectors,  // 64 bytes loaded from a line's start, x86-64 with AVX2 (lines_by_vectors.hpp)
    bytes,    // each line's end searched for with memchr (lines_by_search.hpp)
};

struct line_finder {
    const char* name;
    line_search search;
    window_scan scan;  // for windows only
};

// What finds lines fastest on this processor.
line_finder best_line_finder();

// Every way of finding lines this processor runs, so that tests can run each
// of them; returns how many were stored (at most `room`).
std::size_t runnable_line_finders(line_finder* into, std::size_t room);

// A byte at a time: every target has it, and the other scans must agree with it.
void scan_windows_portable(const char* bytes, std::size_t count, text_window* windows);

// The ways every target has: windows by the portable scan, and the search.
constexpr line_finder PORTABLE_WINDOWS{"portable", line_search::windows, scan_windows_portable};
constexpr line_finder BYTE_SEARCH{"search", line_search::bytes, nullptr};
