// x86-64: the AVX2 way where the processor has AVX2 (with BMI1 and BMI2,
// which every AVX2 processor has), else the search. SSE2's window masks were
// measured and dropped: they beat the search by less than a fifth.
#include "listing/dos_text/lines/avx2.hpp"
#include "listing/dos_text/lines/line_finder.hpp"

const line_byte_rows LINE_BYTES = rows_of_line_bytes("\n\r\\");

namespace {

bool has_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

bool always()
{
    return true;
}

const line_finder TABLE[] = {{"avx2", line_way::avx2, has_avx2}, {"search", line_way::search, always}};

} // namespace

line_finder_table line_finders()
{
    return {TABLE, TABLE + sizeof TABLE / sizeof TABLE[0]};
}
