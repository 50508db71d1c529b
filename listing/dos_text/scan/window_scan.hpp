// Where the LF, CR and backslash bytes of a read stand, as bit masks of
// 64-byte windows: one implementation per instruction set, picked once.
//
// listing/dos_text/scan/ is this interface, one file per instruction set
// (portable, sse2, avx2) and one pick per target (pick_x86, pick_portable),
// which CMake chooses. Only the reader uses it; it includes nothing else of the
// tree.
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

// A way of finding lines: a window scan, or none (nullptr), for lines
// searched for one by one.
struct named_window_scan {
    const char* name;
    window_scan scan;
};

// What finds lines fastest on this processor; nullptr where searching for
// each line end beats indexing windows (16-bit processors).
window_scan best_window_scan();

// Every way of finding lines this processor runs, the portable scan first
// and the search last, so that tests can run each of them; returns how many
// were stored (at most `room`).
std::size_t runnable_window_scans(named_window_scan* into, std::size_t room);

// A byte at a time: every target has it, and the others must agree with it.
void scan_windows_portable(const char* bytes, std::size_t count, text_window* windows);
