/*
 * Builds the three masks of each window byte by byte, without vector instructions.
 */
#include "listing/dos_text/scan/window_scan.hpp"

void scan_windows_portable(const char* bytes, std::size_t count, text_window* windows)
{
    for (std::size_t w = 0; w < count; ++w, bytes += WINDOW_BYTES) {
        text_window bits{0, 0, 0};
        for (unsigned i = 0; i < WINDOW_BYTES; ++i) {
            // Widened before the shift, since i reaches 63, past the width of an int.
            const std::uint64_t bit = std::uint64_t{1} << i;
            bits.lf |= bytes[i] == '\n' ? bit : 0;
            bits.cr |= bytes[i] == '\r' ? bit : 0;
            bits.backslash |= bytes[i] == '\\' ? bit : 0;
        }
        windows[w] = bits;
    }
}
