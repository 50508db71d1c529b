/*
 * Calls to realloc arrive at __wrap_realloc, which refuses them or passes them to __real_realloc
 * according to globals that the guard objects set and clear. Those globals hold one setting per
 * guard type, so guards of the same type must not overlap.
 */
#include "support/test_realloc.hpp"

#include <cstring>

#if defined(_WIN32)
#include <malloc.h>
#define usable_size _msize
#else
#include <malloc.h>
#define usable_size malloc_usable_size
#endif

extern "C" void* __real_realloc(void* old, std::size_t size);

namespace {

bool capped = false;
std::size_t cap = 0;
bool counting = false;
std::size_t calls = 0, failing_first = 0, failing_count = 0;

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

failing_growths::failing_growths(std::size_t first, std::size_t count)
{
    counting = true;
    calls = 0;
    failing_first = first;
    failing_count = count;
}

failing_growths::~failing_growths()
{
    counting = false;
}

extern "C" void* __wrap_realloc(void* old, std::size_t size)
{
    // A refusal here returns before the counter, so it uses up no number.
    if (capped && size > cap)
        return nullptr;
    if (counting) {
        ++calls;
        // With first 3 and count 2, calls 3 and 4 give differences 0 and 1 and fail; call 5 gives
        // 2 and goes through. Testing >= first keeps the unsigned subtraction from wrapping.
        if (calls >= failing_first && calls - failing_first < failing_count)
            return nullptr;
    }
    // Must be read before the real call, which may free the old block.
    const std::size_t old_size = old != nullptr ? usable_size(old) : 0;
    char* const bytes = static_cast<char*>(__real_realloc(old, size));
    for (std::size_t at = old_size; bytes != nullptr && at < size; ++at)
        bytes[at] = at % 3 == 2 ? '\n' : 'X';
    return bytes;
}
