// The path list's lines, each a directory prefix, a name and CR LF, written
// straight into a DOS text writer's buffer.
#pragma once

#include "listing/dos_text/byte_buffer.hpp"
#include "listing/dos_text/line_scans/line_scan.hpp"
#include "listing/dos_text/writer.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

struct path_list_writer {
    dos_text_writer text;
    // The prefix in force, in at least prefix_room of its size.
    byte_buffer prefix;
    std::size_t prefix_limit = 0;  // the longest prefix it may hold
};

// A writer of `write_size` bytes a write, for prefixes of up to
// `prefix_limit` bytes, with room for one of `first_prefix` had at once. When
// its buffers cannot be had, its text starts out failed.
path_list_writer open_path_list_writer(byte_sink sink, std::size_t write_size, std::size_t prefix_limit,
                                       std::size_t first_prefix);

// The heap that such a writer takes at most, where each allocation costs
// `per_allocation` bytes beside its own: with the first prefix's room, which a
// longer prefix leaves behind as a hole on a heap that never moves a block
// (DOS's).
std::size_t path_list_writer_memory(std::size_t write_size, std::size_t prefix_limit, std::size_t first_prefix,
                                    std::size_t per_allocation);

// A fixed-size move of N bytes. Where registers are 64 bits wide, through a
// vector of N bytes (one load and one store); elsewhere (DOS) memcpy's own
// string moves take fewer instructions than a vector built of 4-byte
// registers.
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
// prefixes of up to 32 bytes, the long ones for those up to the line's slack
// (and 32 for a prefix where the slack is shorter).
constexpr std::size_t SHORT_NAME_MOVE = TEXT_SLACK < 32 ? TEXT_SLACK : 32;
constexpr std::size_t LONG_NAME_MOVE = TEXT_SLACK;
constexpr std::size_t SHORT_PREFIX_MOVE = 32;
constexpr std::size_t LONG_PREFIX_MOVE = TEXT_SLACK > 32 ? TEXT_SLACK : 32;

// The most a line of fixed-size moves writes: the long moves, and CR LF in
// a store of four bytes.
constexpr std::size_t FIXED_LINE_ROOM = LONG_PREFIX_MOVE + LONG_NAME_MOVE + 4;

// The shortest name a name line holds: the listing's shorter lines are
// ignored (convert_listing).
constexpr std::size_t SHORTEST_NAME = 2;

// Lines written under one prefix at a time: the writer's free room and the
// prefix, taken by a caller that keeps them by value (in its own registers,
// where the writer's fields would be read from memory again after every
// copy). Taken by start_path_list_lines and given back by end_path_list_lines
// before any other call on the writer.
struct path_list_lines {
    path_list_writer* writer;
    char* at;         // where the next line goes
    const char* end;  // the buffer's end
    // Lines starting before it take the short moves: FIXED_LINE_ROOM before
    // the buffer's end, or the buffer's start (so never) while the prefix is
    // longer than SHORT_PREFIX_MOVE. It stays where it is as lines go out,
    // until the prefix changes.
    const char* fixed_end;
    const char* prefix;  // never null, LONG_PREFIX_MOVE readable bytes from it
    std::size_t prefix_size;
    // The prefix's first SHORT_PREFIX_MOVE bytes, held where the short move
    // stores them from: a register, where one is that wide.
    block_of_32 prefix_head;
};

// The lines that follow, with no prefix until set_prefix gives one.
path_list_lines start_path_list_lines(path_list_writer& writer);

inline void end_path_list_lines(const path_list_lines& lines)
{
    byte_buffer& buffer = lines.writer->text.buffer;
    buffer.size = static_cast<std::size_t>(lines.at - buffer.bytes);
}

inline const char* fixed_end_for(const dos_text_writer& text, std::size_t prefix_size)
{
    const byte_buffer& buffer = text.buffer;
    return prefix_size <= SHORT_PREFIX_MOVE && buffer.capacity >= FIXED_LINE_ROOM
               ? buffer.bytes + (buffer.capacity - FIXED_LINE_ROOM + 1)
               : buffer.bytes;
}

// The room a prefix of `size` bytes is kept in: never less than the long
// prefix move reads, nor than a set_prefix move writes.
inline std::size_t prefix_room(std::size_t size)
{
    return size > LONG_PREFIX_MOVE ? size : LONG_PREFIX_MOVE;
}

// Room for a prefix of `size` bytes; false past the limit or when memory has
// run out.
bool reserve_prefix(path_list_writer& writer, std::size_t size);

// The prefix becomes `text` (a scanned line, with TEXT_SLACK readable bytes
// from its start) with `last` as its last byte and `size` bytes in all: the
// text's size where it ends in `last` already, one more where `last` is
// added. False when it cannot be kept (the prefix is then as it was).
inline bool set_prefix(path_list_lines& lines, std::string_view text, std::size_t size, char last)
{
    path_list_writer& writer = *lines.writer;
    // An open writer's prefix room is never below prefix_room(0), so a size
    // within it fits.
    if (size > writer.prefix.capacity && !reserve_prefix(writer, size))
        return false;
    char* const bytes = writer.prefix.bytes;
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
    lines.fixed_end = fixed_end_for(writer.text, size);
    return true;
}

// The lines that write_path_line does not move in fixed-size moves, written
// at `at`: where the next line goes, or null once a write has failed. Only
// values go in, so that the caller's cursor and line stay in registers.
char* write_path_line_in_full(dos_text_writer& text, char* at, const char* prefix, std::size_t prefix_size,
                              const char* name, std::size_t name_size);

// A line of the short moves, and one of the long moves, where there is room
// for FIXED_LINE_ROOM bytes. CR LF goes in four bytes, in one store (the two
// after the line end are in the room the moves have, and the next line
// writes over them), unless the name's move has carried it already: when it
// is followed by CR LF in its text, and the move holds both.
inline void write_short_moves(path_list_lines& lines, std::string_view name, bool cr_lf_moved = false)
{
    const std::size_t p = lines.prefix_size, n = name.size();
    std::memcpy(lines.at, &lines.prefix_head, SHORT_PREFIX_MOVE);
    move_fixed<SHORT_NAME_MOVE>(lines.at + p, name.data());
    if (!cr_lf_moved)
        std::memcpy(lines.at + p + n, "\r\n\0", 4);
    lines.at += p + n + 2;
}

inline void write_long_moves(path_list_lines& lines, std::string_view name, bool cr_lf_moved = false)
{
    const std::size_t p = lines.prefix_size, n = name.size();
    move_fixed<LONG_PREFIX_MOVE>(lines.at, lines.prefix);
    move_fixed<LONG_NAME_MOVE>(lines.at + p, name.data());
    if (!cr_lf_moved)
        std::memcpy(lines.at + p + n, "\r\n\0", 4);
    lines.at += p + n + 2;
}

// Writes the prefix, then `name` (a scanned line), then CR LF; false once a
// write has failed. The moves read up to LONG_PREFIX_MOVE bytes from the
// prefix and TEXT_SLACK from the name's start, which the writer and the
// reader guarantee are there.
inline bool write_path_line(path_list_lines& lines, std::string_view name)
{
    const std::size_t p = lines.prefix_size, n = name.size();
    if (n <= SHORT_NAME_MOVE && lines.at < lines.fixed_end) {
        write_short_moves(lines, name);
        return true;
    }
    if constexpr (LONG_PREFIX_MOVE > SHORT_PREFIX_MOVE || LONG_NAME_MOVE > SHORT_NAME_MOVE) {
        if (n <= LONG_NAME_MOVE && p <= LONG_PREFIX_MOVE
            && static_cast<std::size_t>(lines.end - lines.at) >= FIXED_LINE_ROOM) {
            write_long_moves(lines, name);
            return true;
        }
    }
    char* const next = write_path_line_in_full(lines.writer->text, lines.at, lines.prefix, p, name.data(), n);
    if (next == nullptr)
        return false;
    lines.at = next;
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
    return static_cast<std::size_t>(lines.end - lines.at) >= room_for_lines_within(within);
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
