#include "listing/path_list.hpp"

path_list_plan plan_path_list(std::size_t prefix_limit, std::size_t first_prefix)
{
    const std::size_t first = first_prefix < prefix_limit ? first_prefix : prefix_limit;
    return {prefix_limit, prefix_room(first), prefix_room(prefix_limit)};
}

bool open_path_list(path_list& list, const path_list_plan& plan)
{
    list.prefix_limit = plan.prefix_limit;
    return reserve(list.dir_prefix, plan.first_prefix_room, plan.most_prefix_room);
}

bool reserve_prefix(path_list& list, std::size_t size)
{
    return size <= list.prefix_limit && reserve(list.dir_prefix, prefix_room(size), prefix_room(list.prefix_limit));
}

path_list_lines start_path_list_lines(path_list& list, dos_text_writer& output)
{
    // Names before the first directory line get no prefix: the bare name.
    // The prefix is read past its end by the moves, so even the empty one
    // points at LONG_PREFIX_MOVE bytes.
    static const char NO_PREFIX[LONG_PREFIX_MOVE] = {};
    const write_cursor cursor = lend_cursor(output);
    path_list_lines lines{&list, &output, cursor, short_moves_end_for(cursor, 0), NO_PREFIX, 0, {}};
    std::memset(&lines.prefix_head, 0, sizeof lines.prefix_head);
    return lines;
}

char* write_path_line_in_full(dos_text_writer& output, char* at, const char* prefix_bytes, std::size_t prefix_size,
                              const char* name_bytes, std::size_t name_size)
{
    const std::string_view prefix(prefix_bytes, prefix_size), name(name_bytes, name_size);
    const std::size_t length = prefix.size() + name.size() + 2;
    if (length <= static_cast<std::size_t>(output.cursor.end - at)) {
        std::memcpy(at, prefix.data(), prefix.size());
        std::memcpy(at + prefix.size(), name.data(), name.size());
        std::memcpy(at + prefix.size() + name.size(), "\r\n", 2);
        return at + length;
    }
    // The buffer's end: filled to the brim and handed over on the way, by
    // the writer itself.
    take_back_cursor(output, {at, output.cursor.end});
    write_bytes(output, prefix);
    write_bytes(output, name);
    write_line_end(output);
    return output.failed ? nullptr : lend_cursor(output).at;
}
