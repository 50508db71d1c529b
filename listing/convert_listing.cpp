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
    std::string_view line;
    while (!path_list.failed && read_line(listing, line)) {
        if (line.size() < 2)
            continue;
        if (line.find('\\') != std::string_view::npos) {
            dir_prefix.assign(line);
            if (dir_prefix.back() != '\\')
                dir_prefix.push_back('\\');
            continue;
        }
        write_bytes(path_list, dir_prefix);
        write_bytes(path_list, line);
        write_line_end(path_list);
    }
}
