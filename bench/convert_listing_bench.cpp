// In-memory throughput of convert_listing on a realistic listing, in bytes of
// listing per second.
#include "listing/convert_listing.hpp"
#include "listing_generator.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void convert_in_memory(benchmark::State& state)
{
    std::string listing_bytes;
    make_listing(listing_bytes, static_cast<std::uint64_t>(state.range(0)) << 20, 1);
    std::string out;
    out.reserve(listing_bytes.size() * 3);
    for (auto _ : state) {
        out.clear();
        dos_text_reader listing = dos_text_reader_for_memory(listing_bytes);
        dos_text_writer path_list = dos_text_writer_for_memory(out);
        convert_listing(listing, path_list);
        flush(path_list);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * listing_bytes.size()));
    state.counters["path_list_MB"] = static_cast<double>(out.size()) / 1e6;
}

BENCHMARK(convert_in_memory)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
