// In-memory throughput of convert_listing on a realistic listing, in bytes of
// listing per second.
#include "listing/convert_listing.hpp"
#include "listing_generator.hpp"
#include "support/memory_streams.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void convert_in_memory(benchmark::State& state)
{
    std::string listing_bytes;
    make_listing(listing_bytes, static_cast<std::uint64_t>(state.range(0)) << 20, 1);
    string_sink out;
    out.bytes.reserve(listing_bytes.size() * 3);
    for (auto _ : state) {
        out.bytes.clear();
        memory_source in{listing_bytes};
        dos_text_reader listing = open_dos_text_reader(in.source());
        dos_text_writer path_list = open_dos_text_writer(out.sink());
        convert_listing(listing, path_list);
        flush(path_list);
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * listing_bytes.size()));
    state.counters["path_list_MB"] = static_cast<double>(out.bytes.size()) / 1e6;
}

BENCHMARK(convert_in_memory)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
