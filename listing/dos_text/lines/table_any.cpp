// Every target but x86-64 (DOS, ARM, RISC-V, s390x, 32-bit x86): the search.
// Its memchr is the C library's, written for the processor, or on DOS the
// string instructions (repne scasb), which beat 64-bit masks built from
// narrower registers.
#include "listing/dos_text/lines/line_finder.hpp"

namespace {

bool always()
{
    return true;
}

const line_finder TABLE[] = {{"search", line_way::search, always}};

} // namespace

line_finder_table line_finders()
{
    return {TABLE, TABLE + sizeof TABLE / sizeof TABLE[0]};
}
