#include "listing/convert_listing.hpp"

namespace {

// The kind of a line, decided on its text without the line end:
//   fewer than 2 characters        ignored (empty lines, a lone letter or backslash)
//   a backslash anywhere           directory line: it becomes dir_prefix
//   anything else                  name line: dir_prefix + name, CR LF
// Lines are taken whole whatever their length: cutting a long directory line
// would turn its tail into a bogus file name.
//
// Held by value in the scan's loop, so that the prefix and the cursor stay in
// registers from one line to the next.
struct path_list_line_kinds {
    static constexpr char marked_byte = '\\';

    path_list_lines path_list;

    bool operator()(scanned_line line)
    {
        if (line.text.size() < SHORTEST_NAME)
            return true;
        if (line.holds_marked)
            return set_dir_prefix(line.text);
        return write_path_line(path_list, line.text);
    }

    // Lines without a backslash, handed out a run at a time: name lines
    // written in room, the lines too short to be one left to operator().
    bool room_for_plain_lines(std::size_t within) const { return has_room_for_lines_within(path_list, within); }
    bool take_plain_line(std::string_view text, bool cr_lf_follows)
    {
        return write_path_line_in_room(path_list, text, cr_lf_follows);
    }

    // dir_prefix is the whole line, with a backslash added unless it ends in
    // one. False when it cannot be kept.
    bool set_dir_prefix(std::string_view text)
    {
        return set_prefix(path_list, text, text.size() + (text.back() != '\\'), '\\');
    }
};

} // namespace

conversion_plan plan_conversion(conversion_sizes sizes)
{
    // dir_prefix is a line of the limit, and one backslash more.
    return {plan_dos_text_reader(sizes.read, sizes.line_limit, ORDINARY_LINE), write_buffer_size(sizes.write),
            plan_path_list(sizes.line_limit + 1, ORDINARY_PREFIX)};
}

std::size_t conversion_memory(const conversion_plan& plan)
{
    return io_buffer_memory(plan.listing.read_buffer) + plan.listing.most_copy_room
           + io_buffer_memory(plan.output_buffer) + plan.paths.most_prefix_room;
}

conversion open_conversion(const conversion_plan& plan, std::size_t line_scan)
{
    conversion c{open_dos_text_reader(byte_source{}, plan.listing, line_scan),
                 open_dos_text_writer(byte_sink{}, plan.output_buffer), {}};
    if (!c.output.failed && !open_path_list(c.paths, plan.paths))
        c.output.failed = true;
    return c;
}

conversion open_conversion(conversion_sizes sizes, std::size_t line_scan)
{
    return open_conversion(plan_conversion(sizes), line_scan);
}

conversion_end convert_listing(conversion& c)
{
    path_list_line_kinds lines{start_path_list_lines(c.paths, c.output)};
    const bool to_the_end = for_each_line(c.listing, lines);
    end_path_list_lines(lines.path_list);
    // Lines stop early on a failed write, or on a directory that could not be
    // kept.
    if (c.listing.failed || (!to_the_end && !c.output.failed))
        return conversion_end::listing_cut_short;
    return c.output.failed ? conversion_end::path_list_failed : conversion_end::whole_listing;
}
