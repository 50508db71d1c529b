// The path list's lines, each dir_prefix, a name and CR LF, written straight
// into a DOS text writer's buffer at its cursor.
#pragma once

#include "listing/dos_text/byte_buffer.hpp"
#include "listing/dos_text/line_scans/line_scan.hpp"
#include "listing/dos_text/writer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

// The path list's own state: dir_prefix, the directory in force, which each
// name line starts with. The lines go into a DOS text writer's buffer.
struct path_list {
    // In at least prefix_room of its size.
    byte_buffer dir_prefix;
    std::size_t prefix_limit = 0;  // the longest dir_prefix it may hold
};

// What a path list allocates: dir_prefix's first room and the most it grows
// to, for prefixes of up to `prefix_limit` bytes and a first room for one of
// `first_prefix`.
struct path_list_plan {
    std::size_t prefix_limit, first_prefix_room, most_prefix_room;
};

path_list_plan plan_path_list(std::size_t prefix_limit, std::size_t first_prefix);

// A path list with the room of its plan; false when it cannot be had.
bool open_path_list(path_list& list, const path_list_plan& plan);

// A fixed-size move of N bytes. Where registers are 64 bits wide, through a
// vector of N bytes (one load and one store); elsewhere memcpy's own moves
// take fewer instructions than a vector built of 4-byte registers.
using block_of_16 = char __attribute__((vector_size(16)));
using block_of_32 = char __attribute__((vector_size(32)));

template <std::size_t N>
inline void move_fixed(char* to, const char* from)
{
    static_assert(N == 16 || N == 32 || N == 64, "a block of 16, 32 or 64 bytes");
    if constexpr (N == 64) {
        move_fixed<32>(to, from);
        move_fixed<32>(to + 32, from + 32);
    } else if constexpr (sizeof(void*) >= 8) {
        std::conditional_t<N == 16, block_of_16, block_of_32> bytes;
        std::memcpy(&bytes, from, N);
        std::memcpy(to, &bytes, N);
    } else {
        std::memcpy(to, from, N);
    }
}

// Most lines are moved whole, a prefix and a name each in one fixed-size
// move rather than by a branch on their lengths: the short moves for names and
// prefixes of up to 32 bytes, the long ones for those up to the widest name
// move. That is 64 bytes where registers are 64 bits wide, as long as the
// names and folders of real paths run, and 16 on narrower processors, where
// each byte more of a fixed-size move costs instructions of its own (and 32
// for a prefix there). A scanned line has TEXT_SLACK readable bytes from its
// start, as many as the widest move reads.
constexpr std::size_t WIDEST_NAME_MOVE = sizeof(void*) >= 8 ? 64 : 16;
static_assert(WIDEST_NAME_MOVE <= TEXT_SLACK, "a name's move reads no further than a scanned line's bytes");
constexpr std::size_t SHORT_NAME_MOVE = WIDEST_NAME_MOVE < 32 ? WIDEST_NAME_MOVE : 32;
constexpr std::size_t LONG_NAME_MOVE = WIDEST_NAME_MOVE;
constexpr std::size_t SHORT_PREFIX_MOVE = 32;
constexpr std::size_t LONG_PREFIX_MOVE = WIDEST_NAME_MOVE > 32 ? WIDEST_NAME_MOVE : 32;

// The most a line of fixed-size moves writes: the long moves, and CR LF in
// a store of four bytes.
constexpr std::size_t FIXED_LINE_ROOM = LONG_PREFIX_MOVE + LONG_NAME_MOVE + 4;

// The shortest name a name line holds: the listing's shorter lines are
// ignored (convert_listing).
constexpr std::size_t SHORTEST_NAME = 2;

// Lines written under one dir_prefix at a time, by a caller that keeps this
// by value (in its own registers, where fields in memory would be read again
// after every copy): the writer's cursor, borrowed by start_path_list_lines
// and given back by end_path_list_lines before any other call on the
// writer, and dir_prefix as the moves read it.
struct path_list_lines {
    path_list* list;
    dos_text_writer* output;
    write_cursor cursor;
    // Lines starting before it take the short moves: FIXED_LINE_ROOM before
    // the cursor's end while dir_prefix is at most SHORT_PREFIX_MOVE bytes,
    // 0 (so never) while it is longer; set with the prefix, by set_prefix.
    std::uintptr_t short_moves_end;
    const char* prefix;  // never null, LONG_PREFIX_MOVE readable bytes from it
    std::size_t prefix_size;
    // The prefix's first SHORT_PREFIX_MOVE bytes, held where the short move
    // stores them from: a register, where one is that wide.
    block_of_32 prefix_head;
};

// The lines that follow, with no prefix until set_prefix gives one.
path_list_lines start_path_list_lines(path_list& list, dos_text_writer& output);

inline void end_path_list_lines(const path_list_lines& lines)
{
    take_back_cursor(*lines.output, lines.cursor);
}

inline std::uintptr_t short_moves_end_for(write_cursor cursor, std::size_t prefix_size)
{
    const auto end = reinterpret_cast<std::uintptr_t>(cursor.end);
    return prefix_size <= SHORT_PREFIX_MOVE && end >= FIXED_LINE_ROOM ? end - (FIXED_LINE_ROOM - 1) : 0;
}

inline bool at_short_moves(const path_list_lines& lines)
{
    return reinterpret_cast<std::uintptr_t>(lines.cursor.at) < lines.short_moves_end;
}

// The room a prefix of `size` bytes is kept in: never less than the long
// prefix move reads, nor than a set_prefix move writes.
inline std::size_t prefix_room(std::size_t size)
{
    return size > LONG_PREFIX_MOVE ? size : LONG_PREFIX_MOVE;
}

// Room for a prefix of `size` bytes; false past the limit or when memory has
// run out.
bool reserve_prefix(path_list& list, std::size_t size);

// dir_prefix becomes `text` (a scanned line, with TEXT_SLACK readable bytes
// from its start) with `last` as its last byte and `size` bytes in all: the
// text's size where it ends in `last` already, one more where `last` is
// added. False when it cannot be kept (the prefix is then as it was).
inline bool set_prefix(path_list_lines& lines, std::string_view text, std::size_t size, char last)
{
    path_list& list = *lines.list;
    // An open path list's prefix room is never below prefix_room(0), so a
    // size within it fits.
    if (size > list.dir_prefix.capacity && !reserve_prefix(list, size))
        return false;
    char* const bytes = list.dir_prefix.bytes;
    if (text.size() <= SHORT_NAME_MOVE)
        move_fixed<SHORT_NAME_MOVE>(bytes, text.data());
    else if (text.size() <= LONG_NAME_MOVE)
        move_fixed<LONG_NAME_MOVE>(bytes, text.data());
    else
        std::memcpy(bytes, text.data(), text.size());
    bytes[size - 1] = last;
    lines.prefix = bytes;
    lines.prefix_size = size;
    std::memcpy(&lines.prefix_head, bytes, SHORT_PREFIX_MOVE);
    lines.short_moves_end = short_moves_end_for(lines.cursor, size);
    return true;
}

// The lines that write_path_line does not move in fixed-size moves, written
// at `at`, where the borrowed cursor stands (its end is the buffer's end,
// as output's own cursor has it). The cursor is given back to `output` for
// the writes at the buffer's end and borrowed again: where it stands after
// the line, or null once a write has failed. Only values go in and out, so
// that the caller's cursor and line stay in registers.
char* write_path_line_in_full(dos_text_writer& output, char* at, const char* prefix, std::size_t prefix_size,
                              const char* name, std::size_t name_size);

// A line of the short moves, and one of the long moves, where there is room
// for FIXED_LINE_ROOM bytes. CR LF goes in four bytes, in one store (the two
// after the line end are in the room the moves have, and the next line
// writes over them), unless the name's move has carried it already: when it
// is followed by CR LF in its text, and the move holds both.
inline void write_short_moves(path_list_lines& lines, std::string_view name, bool cr_lf_moved = false)
{
    const std::size_t p = lines.prefix_size, n = name.size();
    char* const at = lines.cursor.at;
    std::memcpy(at, &lines.prefix_head, SHORT_PREFIX_MOVE);
    move_fixed<SHORT_NAME_MOVE>(at + p, name.data());
    if (!cr_lf_moved)
        std::memcpy(at + p + n, "\r\n\0", 4);
    lines.cursor.at = at + p + n + 2;
}

inline void write_long_moves(path_list_lines& lines, std::string_view name, bool cr_lf_moved = false)
{
    const std::size_t p = lines.prefix_size, n = name.size();
    char* const at = lines.cursor.at;
    move_fixed<LONG_PREFIX_MOVE>(at, lines.prefix);
    move_fixed<LONG_NAME_MOVE>(at + p, name.data());
    if (!cr_lf_moved)
        std::memcpy(at + p + n, "\r\n\0", 4);
    lines.cursor.at = at + p + n + 2;
}

// Writes the prefix, then `name` (a scanned line), then CR LF; false once a
// write has failed. The moves read up to LONG_PREFIX_MOVE bytes from the
// prefix and TEXT_SLACK from the name's start, which the writer and the
// reader guarantee are there.
inline bool write_path_line(path_list_lines& lines, std::string_view name)
{
    const std::size_t p = lines.prefix_size, n = name.size();
    if (n <= SHORT_NAME_MOVE && at_short_moves(lines)) {
        write_short_moves(lines, name);
        return true;
    }
    if constexpr (LONG_PREFIX_MOVE > SHORT_PREFIX_MOVE || LONG_NAME_MOVE > SHORT_NAME_MOVE) {
        if (n <= LONG_NAME_MOVE && p <= LONG_PREFIX_MOVE
            && static_cast<std::size_t>(lines.cursor.end - lines.cursor.at) >= FIXED_LINE_ROOM) {
            write_long_moves(lines, name);
            return true;
        }
    }
    char* const next = write_path_line_in_full(*lines.output, lines.cursor.at, lines.prefix, p, name.data(), n);
    if (next == nullptr)
        return false;
    lines.cursor.at = next;
    return true;
}

// The room that the lines write_path_line_in_room takes need, when their
// line ends lie in the next `within` bytes of text: the most the worst such
// run writes, which a test writes at exactly this room. Each line writes its
// prefix, of at most LONG_PREFIX_MOVE bytes, its name and CR LF. The first
// line's name, which may start before those bytes, is at most
// LONG_NAME_MOVE - 2 bytes (the longest the moves take). The names and line
// ends of the later lines lie in the within - 1 bytes after the first line
// end, each line at least SHORTEST_NAME bytes and an LF, and each writes one
// byte more than it takes there (CR LF for LF). The last line's name move
// reaches LONG_NAME_MOVE bytes from the name's start, past its CR LF by at
// most LONG_NAME_MOVE - SHORTEST_NAME - 2 (its other stores reach no
// further, under the longest prefix).
constexpr std::size_t room_for_lines_within(std::size_t within)
{
    const std::size_t later_lines = (within - 1) / (SHORTEST_NAME + 1);
    return (later_lines + 1) * LONG_PREFIX_MOVE + LONG_NAME_MOVE + (within - 1 + later_lines)
           + (LONG_NAME_MOVE - SHORTEST_NAME - 2);
}

inline bool has_room_for_lines_within(const path_list_lines& lines, std::size_t within)
{
    return static_cast<std::size_t>(lines.cursor.end - lines.cursor.at) >= room_for_lines_within(within);
}

// Writes a name line in fixed-size moves, with none of write_path_line's
// tests of the room, in the room has_room_for_lines_within found: false,
// writing nothing, for a name of a length the moves do not take. The name
// is followed by CR LF in its text when `cr_lf_follows`.
inline bool write_path_line_in_room(path_list_lines& lines, std::string_view name, bool cr_lf_follows)
{
    // Of the names' lengths from SHORTEST_NAME up, those whose move also
    // holds the two bytes after them, under a prefix the moves take.
    const std::size_t lengths_up = name.size() - SHORTEST_NAME;
    const std::size_t short_names = lines.prefix_size <= SHORT_PREFIX_MOVE ? SHORT_NAME_MOVE - 2 - SHORTEST_NAME + 1 : 0;
    const std::size_t fixed_names = lines.prefix_size <= LONG_PREFIX_MOVE ? LONG_NAME_MOVE - 2 - SHORTEST_NAME + 1 : 0;
    if (__builtin_expect(lengths_up < short_names, 1))
        write_short_moves(lines, name, cr_lf_follows);
    else if (lengths_up < fixed_names)
        write_long_moves(lines, name, cr_lf_follows);
    else
        return false;
    return true;
}
