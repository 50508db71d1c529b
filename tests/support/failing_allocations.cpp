// Loaded into a run with LD_PRELOAD: the k-th allocation and every one after
// it fail, k from $LSTPATHS_FAIL_ALLOCATION_FROM (counted from 1, from the
// start of the process). Unset or 0: nothing fails. Lets a test walk a run
// through running out of memory at each of its allocations in turn.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

unsigned long calls = 0;
unsigned long failing_from = static_cast<unsigned long>(-1);
bool read_setting = false;

bool fails()
{
    if (!read_setting) {
        read_setting = true;
        // getenv allocates nothing.
        if (const char* from = std::getenv("LSTPATHS_FAIL_ALLOCATION_FROM")) {
            const unsigned long k = std::strtoul(from, nullptr, 10);
            if (k > 0)
                failing_from = k;
        }
    }
    if (++calls < failing_from)
        return false;
    errno = ENOMEM;
    return true;
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    return fails() ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return fails() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* old, std::size_t size)
{
    return fails() ? nullptr : __libc_realloc(old, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return fails() ? nullptr : __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return fails() ? nullptr : __libc_memalign(alignment, size);
}

int posix_memalign(void** into, std::size_t alignment, std::size_t size)
{
    if (fails())
        return ENOMEM;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *into = p;
    return 0;
}

} // extern "C"
