// How one read of DOS text is cut into lines: one way per instruction set,
// each a function over the read's bytes that hands out the whole lines it
// finds and says where it stopped. A way calls nothing back but the line
// handler it is given; reads, copies and the line limit are the reader's.
//
// listing/dos_text/line_scans/ is this interface, one header per way
// (scan_by_search.hpp, scan_by_avx2.hpp), and scan_list.hpp, this target's
// ways in order, fastest first: the only file that knows a processor. A way
// is a struct with a `name`, a `runs()` check of the processor, and
//
//   template <typename On_line>
//   static line_scan_stop scan(const char* from, const char* end, On_line& on_line);
//
// which hands each whole line of [from, end) to on_line(scanned_line), in
// order, until on_line returns false or a line needs the reader. `from` is a
// line's start; the TEXT_SLACK - 1 bytes that follow `end` are readable zeros.
// The handler (copyable and assignable) is inlined into the way's loop, and
// held there in a local of the way's own, so that its state stays in
// registers.
//
// A way that finds a run of plain lines at once (none holding a backslash or
// a stray CR, all ending within the next `within` bytes) may also ask
//
//   bool room_for_plain_lines(std::size_t within);
//
// and, when it says yes, hand each line of the run to
//
//   bool take_plain_line(std::string_view text, bool cr_lf_follows);
//
// which takes it with fewer checks than on_line, or takes nothing and says
// false: that line then goes to on_line, and so does the rest of the run.
// `cr_lf_follows` tells that the text is followed by its CR LF, as every line
// of the run is.
// plain_lines_one_by_one is the handler that has no such shortcut.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Readable bytes that follow the start of every line handed out, so that a
// line of up to this length is moved in one fixed-size move: 64 where
// registers are 64 bits wide, as long as the names and folders of real paths
// run; 16 on narrower processors such as DOS's, where each byte more of a
// fixed-size move costs instructions of its own. Reads and copied lines keep
// this many bytes (zeros) past their text.
constexpr std::size_t TEXT_SLACK = sizeof(void*) >= 8 ? 64 : 16;

// A line without its line end and its CR bytes. The scan looks at every byte
// of the line anyway, so it also tells whether the line holds a backslash,
// which the listing's format asks of every line: speed keeps that test here.
struct scanned_line {
    std::string_view text;
    bool holds_backslash;
};

// For handlers that take every line through on_line.
struct plain_lines_one_by_one {
    static bool room_for_plain_lines(std::size_t) { return false; }
    static bool take_plain_line(std::string_view, bool) { return false; }
};

// Why a scan stopped, and where.
struct line_scan_stop {
    enum {
        // Every whole line is handed out: `at` is where the unfinished line
        // starts (`end` when there is none).
        read_done,
        // The line at `at` holds a CR other than the one right before its LF
        // (which lies before `end`): the reader copies it without its CRs.
        stray_cr,
        on_line_stopped,  // on_line returned false
    } why;
    const char* at;
};

// The first `byte` in [from, end), or end.
inline const char* find_byte(const char* from, const char* end, char byte)
{
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}
