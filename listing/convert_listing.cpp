#include "listing/convert_listing.hpp"

#include <string>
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
    std::string dir_prefix;
    for_each_line(listing, [&](const dos_text_line& line) {
        if (line.text.size() < 2)
            return true;
        if (line.has_backslash) {
            dir_prefix.assign(line.text);
            if (dir_prefix.back() != '\\')
                dir_prefix.push_back('\\');
            return true;
        }
        write_line(path_list, dir_prefix, line);
        return !path_list.failed;
    });
}
