// Lines found by searching for each line's end, a line at a time: the line
// scan of every processor whose memchr beats masks built of its own
// registers (the C library's is written for the processor).
#pragma once

#include "listing/dos_text/line_scans/line_scan.hpp"

struct scan_by_search {
    static constexpr const char* name = "search";

    static bool runs() { return true; }

    // Out of line, as every line scan is: one copy serves the reads and the
    // copied lines.
    template <typename On_line>
    __attribute__((noinline)) static line_scan_stop scan(const char* at, const char* end, On_line& handler)
    {
        On_line on_line = handler;
        line_scan_stop stop;
        for (;;) {
            const char* const lf = find_byte(at, end, '\n');
            if (lf == end) {
                stop = {line_scan_stop::read_done, at};
                break;
            }
            const char* const cr = find_byte(at, lf, '\r');
            if (cr + 1 < lf) {
                stop = {line_scan_stop::stray_cr, at};
                break;
            }
            if (!on_line(scanned_line{std::string_view(at, static_cast<std::size_t>(cr - at)),
                                      find_byte(at, cr, On_line::marked_byte) != cr})) {
                stop = {line_scan_stop::on_line_stopped, at};
                break;
            }
            at = lf + 1;
        }
        handler = on_line;
        return stop;
    }
};
