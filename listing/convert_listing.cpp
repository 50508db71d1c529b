#include "listing/convert_listing.hpp"

#include "listing/dos_text/for_each_line.hpp"
#include "listing/dos_text/line_buffer.hpp"

#include <cstring>
#include <string_view>

namespace {

// The kind of a line, decided on its text without the line end:
//   fewer than 2 characters        ignored (empty lines, a lone letter or backslash)
//   a backslash anywhere           directory line: it becomes dir_prefix
//   anything else                  name line: dir_prefix + name, CR LF
// Lines are taken whole whatever their length: cutting a long directory line
// would turn its tail into a bogus file name.
//
// Held by value in the line loop, so that the prefix and the writer's room
// stay in registers from one line to the next.
struct path_list_lines {
    dos_text_reader& listing;
    dos_text_writer& path_list;
    line_buffer& dir_prefix;
    std::string_view prefix;  // dir_prefix's text
    write_cursor room;

    bool operator()(dos_text_line line)
    {
        if (line.text.size() < 2)
            return true;
        if (line.has_backslash)
            return take_directory(line.text);
        return write_prefixed_line(path_list, room, prefix, line);
    }

    // The prefix is the line, with a backslash added unless it ends in one.
    bool take_directory(std::string_view text)
    {
        const std::size_t size = text.size() + (text.back() != '\\');
        if (size + PREFIX_SLACK > dir_prefix.capacity && !reserve(dir_prefix, size + PREFIX_SLACK)) {
            // The line was read but cannot be kept: the listing cannot be
            // taken any further.
            listing.failed = true;
            return false;
        }
        // Directory lines come every few dozen names: a short one is moved
        // in one fixed-size move, which reads no further than the line's
        // slack (the prefix has room for it, PREFIX_SLACK past its text).
        if (text.size() <= DOS_TEXT_LINE_SLACK)
            move_fixed<DOS_TEXT_LINE_SLACK>(dir_prefix.bytes, text.data());
        else
            std::memcpy(dir_prefix.bytes, text.data(), text.size());
        dir_prefix.bytes[size - 1] = '\\';
        dir_prefix.size = size;
        prefix = std::string_view(dir_prefix.bytes, size);
        room.fixed_end = fixed_end_for(path_list, size);
        return true;
    }
};

} // namespace

void convert_listing(dos_text_reader& listing, dos_text_writer& path_list)
{
    // Names before the first directory line get no prefix: the bare name.
    // The prefix is read past its end by fixed-size copies, so even the
    // empty one points at PREFIX_SLACK bytes.
    static const char NO_PREFIX[PREFIX_SLACK] = {};
    line_buffer dir_prefix;
    const path_list_lines done = for_each_line(
        listing, path_list_lines{listing, path_list, dir_prefix, std::string_view(NO_PREFIX, 0), take_room(path_list, 0)});
    give_back(path_list, done.room);
}
