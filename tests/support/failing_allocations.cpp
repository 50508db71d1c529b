// Loaded into a run with LD_PRELOAD, it makes allocations fail, counted from 1
// from the moment this module is set up (allocations before it, such as a
// sanitizer runtime's, are not counted):
//   LSTPATHS_FAIL_ALLOCATION=k        the k-th allocation alone fails
//   LSTPATHS_FAIL_ALLOCATION_FROM=k   the k-th and every one after it fail
// and once one has failed, the file named by LSTPATHS_FAILED_MARK is made,
// so that a test knows whether its run met a failure at all. Lets a test walk
// a run through running out of memory at each of its allocations in turn.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

bool counting = false;
unsigned long calls = 0;
unsigned long failing = 0;  // the allocation that fails, 0 for none
bool failing_on = false;    // and every one after it
const char* failed_mark = nullptr;
bool marked = false;

unsigned long setting(const char* name)
{
    // getenv allocates nothing.
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtoul(value, nullptr, 10) : 0;
}

// Read when the module is set up, before the program's own code runs.
__attribute__((constructor)) void read_settings()
{
    failing = setting("LSTPATHS_FAIL_ALLOCATION");
    if (failing == 0) {
        failing = setting("LSTPATHS_FAIL_ALLOCATION_FROM");
        failing_on = true;
    }
    failed_mark = std::getenv("LSTPATHS_FAILED_MARK");
    counting = true;
}

bool fails()
{
    if (!counting || failing == 0)
        return false;
    ++calls;
    if (calls < failing || (calls > failing && !failing_on))
        return false;
    if (!marked && failed_mark != nullptr) {
        marked = true;
        // open and close, which allocate nothing.
        const int fd = open(failed_mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    }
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
