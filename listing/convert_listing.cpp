#include "listing/convert_listing.hpp"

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
    prefixed_lines path_list;  // under dir_prefix

    bool operator()(dos_text_line line)
    {
        if (line.text.size() < 2)
            return true;
        if (line.has_backslash)
            return set_dir_prefix(line);
        return write_prefixed_line(path_list, line);
    }

    // dir_prefix is the whole line, with a backslash added unless it ends in
    // one.
    bool set_dir_prefix(dos_text_line line)
    {
        if (set_prefix(path_list, line, line.text.size() + (line.text.back() != '\\'), '\\'))
            return true;
        // The line was read but cannot be kept: the listing cannot be taken
        // any further.
        listing.failed = true;
        return false;
    }
};

} // namespace

void convert_listing(dos_text_reader& listing, dos_text_writer& path_list)
{
    const path_list_lines done = for_each_line(listing, path_list_lines{listing, start_prefixed_lines(path_list)});
    end_prefixed_lines(done.path_list);
}

std::size_t conversion_memory(std::size_t read_size, std::size_t write_size, std::size_t line_limit,
                              std::size_t per_allocation)
{
    // The directory in force is a line of the limit, and one backslash more.
    return dos_text_reader_memory(read_size, line_limit, per_allocation)
           + dos_text_writer_memory(write_size, line_limit + 1, per_allocation);
}
