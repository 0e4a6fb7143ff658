/*
 * Routes the new and delete operators defined below through allocate() and release(), which use
 * malloc and free. Between start() and stop() both update shared counters; otherwise they only
 * pass memory along. The counts outlast stop(), until start() clears them.
 */
#include "alloc_probe.h"

#include <cstdlib>
#include <new>

namespace {

// Plain globals: the program has one thread, and these must work before any
// constructor has run.
bool counting = false;
long failAtCount = 0;
long allocationCount = 0;
long liveCount = 0;

void* allocate(std::size_t size)
{
    if (counting) {
        ++allocationCount;
        // The count is raised first, so 0 never matches. With failAtCount 2, the second allocation
        // throws before malloc and the third succeeds again.
        if (allocationCount == failAtCount) {
            throw std::bad_alloc();
        }
    }
    // malloc(0) may return null, which would look like exhaustion below.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (counting) {
        ++liveCount;
    }
    return block;
}

void release(void* block) noexcept
{
    // Blocks obtained before start() count here too, so liveCount can go negative.
    if (block != nullptr && counting) {
        --liveCount;
    }
    std::free(block);
}

}  // namespace

namespace allocprobe {

void start(long failAt)
{
    allocationCount = 0;
    liveCount = 0;
    failAtCount = failAt;
    counting = true;
}

void stop()
{
    counting = false;
    failAtCount = 0;
}

long allocations()
{
    return allocationCount;
}

long liveBlocks()
{
    return liveCount;
}

}  // namespace allocprobe

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}
