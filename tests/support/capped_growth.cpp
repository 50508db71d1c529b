/*
 * The linker sends realloc calls to the wrapper, which obeys two globals set by capped_growth; a
 * refused call leaves the old block intact.
 */
#include "support/capped_growth.hpp"

extern "C" void* __real_realloc(void* old, std::size_t size);

namespace {

bool capped = false;
std::size_t cap = 0;

} // namespace

capped_growth::capped_growth(std::size_t most)
{
    capped = true;
    cap = most;
}

capped_growth::~capped_growth()
{
    capped = false;
}

extern "C" void* __wrap_realloc(void* old, std::size_t size)
{
    if (capped && size > cap)
        return nullptr;
    return __real_realloc(old, size);
}
