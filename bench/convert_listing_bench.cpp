// In-process time of convert_listing, in ns a line, for every line scan this
// processor runs, on each shape of listing: a 64 MB listing read from memory, the path list written into a sink that discards it, so that
// neither the kernel nor a growing string is timed.
#include "listing/convert_listing.hpp"
#include "support/line_scans.hpp"
#include "support/listing_generator.hpp"
#include "support/memory_streams.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

const std::string& listing_of(listing_shape shape)
{
    static std::string listings[3];
    std::string& bytes = listings[static_cast<int>(shape)];
    if (bytes.empty())
        make_listing(bytes, std::uint64_t{64} << 20, 1, shape);
    return bytes;
}

void convert_in_memory(benchmark::State& state, listing_shape shape, std::size_t line_scan)
{
    const std::string& listing_bytes = listing_of(shape);
    counting_sink out;
    for (auto _ : state) {
        memory_source in{listing_bytes};
        conversion c = open_conversion(RUN_CONVERSION_SIZES, line_scan);
        c.listing.source = in.source();
        c.output.sink = out.sink();
        convert_listing(c);
        flush(c.output);
    }
    const auto lines = static_cast<double>(std::count(listing_bytes.begin(), listing_bytes.end(), '\n'));
    // Seconds a line, printed with its SI prefix: 4.5n is 4.5 ns.
    state.counters["a_line"] =
        benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char** argv)
{
    for (const named_shape& shape : LISTING_SHAPES)
        for (const runnable_line_scan& scan : runnable_line_scans())
            benchmark::RegisterBenchmark((std::string(shape.name) + "/" + scan.name).c_str(),
                                         convert_in_memory, shape.shape, scan.number)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
