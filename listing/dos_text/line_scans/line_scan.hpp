// How one read of DOS text is cut into lines: one line scan per instruction
// set, each a function over the read's bytes that hands out the whole lines
// it finds and says where it stopped. A line scan knows bytes only, and
// calls nothing back but the line handler it is given; reads, copies and the
// line limit are the reader's.
//
// listing/dos_text/line_scans/ is this interface, one header per line scan
// (scan_by_search.hpp; scan_by_blocks.hpp, the block algorithm, over the
// compares that scan_by_avx2.hpp and scan_by_byte_blocks.hpp supply), and
// scan_list.hpp, this target's line scans in order, fastest first: the only
// file that knows a processor. A line scan is a struct with a `name`, a
// `runs()` check of the processor, and
//
//   template <typename On_line>
//   static line_scan_stop scan(const char* from, const char* end, On_line& on_line);
//
// which hands each whole line of [from, end) to on_line(scanned_line), in
// order, until on_line returns false or a line needs the reader. `from` is a
// line's start; the TEXT_SLACK - 1 bytes that follow `end` are readable zeros.
// The handler (copyable and assignable) is inlined into the scan's loop, and
// held there in a local of the scan's own, so that its state stays in
// registers.
//
// A handler names the byte whose lines it wants told apart:
//
//   static constexpr char marked_byte;
//
// and each scanned_line says whether it holds that byte. It may also take
// runs of plain lines (lines holding neither the marked byte nor a stray CR,
// all ending within the next `within` bytes) by the shortcut
//
//   bool room_for_plain_lines(std::size_t within);
//   bool take_plain_line(std::string_view text, bool cr_lf_follows);
//
// A scan that finds such runs at once asks room_for_plain_lines, and when it
// says yes, hands each line of the run to take_plain_line, which takes it
// with fewer checks than on_line, or takes nothing and says false: that line
// then goes to on_line, and so does the rest of the run. `cr_lf_follows`
// tells that the text is followed by its CR LF. A handler without the
// shortcut gets every line through on_line.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

// Readable bytes (zeros) that reads and copied lines keep past their text:
// a block of 64 bytes begun before the text's end stays in them, and a line
// of up to this length is read in one fixed-size move from its start.
constexpr std::size_t TEXT_SLACK = 64;

// A line without its line end and its CR bytes, and whether it holds the
// handler's marked byte: the scan looks at every byte of the line anyway.
struct scanned_line {
    std::string_view text;
    bool holds_marked;
};

// Whether On_line has the plain lines' shortcut.
template <typename On_line, typename = void>
struct takes_plain_lines : std::false_type {};
template <typename On_line>
struct takes_plain_lines<On_line, std::void_t<decltype(std::declval<On_line&>().room_for_plain_lines(std::size_t{}))>>
    : std::true_type {};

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
