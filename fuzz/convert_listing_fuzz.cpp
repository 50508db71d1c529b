// libFuzzer target: arbitrary bytes as a listing. The first byte picks a read
// size, so read boundaries fall everywhere; the rest is the listing. Every
// line scan this processor runs converts it.
#include "listing/convert_listing.hpp"
#include "support/line_scans.hpp"
#include "support/memory_streams.hpp"
#include "support/path_list_model.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborting is how a failed check reaches libFuzzer, which keeps the input that caused it.
std::string convert(std::string_view listing_bytes, std::size_t read_size, std::size_t line_scan)
{
    memory_source in{listing_bytes};
    string_sink out;
    // The write buffer is about half the read size, so flushes also fall inside lines: a read size
    // of 97 gives 49, a read size of 1 gives 1.
    conversion c = open_conversion(conversion_sizes{read_size, 1 + read_size / 2, DOS_TEXT_LINE_LIMIT}, line_scan);
    c.listing.source = in.source();
    c.output.sink = out.sink();
    // Failed allocations in open_conversion end here too, as their failed flags rule out
    // whole_listing. The flush must precede reading out.bytes, since the writer may still hold the
    // last lines.
    if (convert_listing(c) != conversion_end::whole_listing || !flush(c.output))
        std::abort();
    return out.bytes;
}

void check_shape(const std::string& path_list, std::string_view listing)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < path_list.size(); ++i) {
        char c = path_list[i];
        if (c == 0x1A)
            std::abort();
        if (c == '\r' && (i + 1 == path_list.size() || path_list[i + 1] != '\n'))
            std::abort();
        if (c == '\n' && (i == 0 || path_list[i - 1] != '\r'))
            std::abort();
        lines += c == '\n';
    }
    if (!path_list.empty() && path_list.back() != '\n')
        std::abort();
    // The extra one is for a last line without an LF: the listing "ab" has none, yet gives one
    // path line.
    if (lines > static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n')) + 1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is no read size, and size - 1 would wrap around.
    if (size == 0)
        return 0;
    std::size_t read_size = 1 + data[0] % 97;
    std::string_view listing(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string path_list = convert(listing, DOS_TEXT_READ_SIZE, best_line_scan());
    for (const runnable_line_scan& scan : runnable_line_scans())
        if (convert(listing, read_size, scan.number) != path_list)
            std::abort();
    // One comparison covers every scan, as all their results equal path_list by now.
    if (path_list != model_path_list(listing))
        std::abort();
    check_shape(path_list, listing);
    return 0;
}
