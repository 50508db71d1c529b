#include "listing/convert_listing.hpp"

#include "listing/dos_text/for_each_line.hpp"
#include "listing/dos_text/line_buffer.hpp"

#include <string_view>

// The kind of a line, decided on its text without the line end:
//   fewer than 2 characters        ignored (empty lines, a lone letter or backslash)
//   a backslash anywhere           directory line: it becomes dir_prefix
//   anything else                  name line: dir_prefix + name, CR LF
// Lines are taken whole whatever their length: cutting a long directory line
// would turn its tail into a bogus file name.
void convert_listing(dos_text_reader& listing, dos_text_writer& path_list)
{
    // Names before the first directory line get no prefix: the bare name.
    // The prefix is read past its end by fixed-size copies, so even the
    // empty one points at PREFIX_SLACK bytes.
    static const char NO_PREFIX[PREFIX_SLACK] = {};
    line_buffer dir_prefix;
    std::string_view prefix(NO_PREFIX, 0);  // dir_prefix's text, kept where registers hold it
    write_cursor room = take_room(path_list);
    for_each_line(listing, [&](const dos_text_line& line) {
        if (line.text.size() < 2)
            return true;
        if (line.has_backslash) {
            dir_prefix.size = 0;
            const bool ends_in_backslash = line.text.back() == '\\';
            if (!append(dir_prefix, line.text.data(), line.text.size())
                || (!ends_in_backslash && !append(dir_prefix, "\\", 1))
                || !reserve(dir_prefix, dir_prefix.size + PREFIX_SLACK)) {
                // The line was read but cannot be kept: the listing cannot be
                // taken any further.
                listing.failed = true;
                return false;
            }
            prefix = std::string_view(dir_prefix.bytes, dir_prefix.size);
            return true;
        }
        return write_prefixed_line(path_list, room, prefix, line);
    });
    give_back(path_list, room);
}
