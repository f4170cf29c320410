#include "grown.h"

#include "database.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include <malloc.h>
#include <sys/mman.h>

namespace db {

namespace {
constexpr size_t Mapped = size_t(1) << 20;

// Working memory up to 32 MB comes from the allocator's heaps, not from a
// mapping of its own each time: a pass's arrays grow by doubling, and a
// fresh mapping's every 4 KB page costs a fault at its first touch (11 µs
// in a virtual machine), where the heaps reuse what the doubling before
// freed. Freed memory stays in them until a long pass ends and gives it
// back (DataControl's malloc_trim).
[[maybe_unused]] const bool g_heapsKept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();
} // namespace

void *growBlock(void *block, size_t had, size_t wanted)
{
    if (wanted < Mapped) {
        void *p = std::realloc(block, wanted);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    void *p = nullptr;
    if (had >= Mapped) {
        p = mremap(block, had, wanted, MREMAP_MAYMOVE);
    } else {
        p = mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED && block) {
            std::memcpy(p, block, had);
            std::free(block);
        }
    }
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // A pass fills tens of megabytes of fresh pages, each 4 KB page's first
    // touch a fault of the system's (dearer in a virtual machine): large
    // pages, where the system gives them, cut those faults by hundreds.
    madvise(p, wanted, MADV_HUGEPAGE);
    return p;
}

void freeBlock(void *block, size_t bytes)
{
    if (bytes >= Mapped)
        munmap(block, bytes);
    else
        std::free(block);
}

void sideBySide(const std::vector<std::function<void()>> &jobs)
{
    std::mutex lock;
    std::condition_variable ended;
    size_t running = jobs.empty() ? 0 : jobs.size() - 1;
    std::vector<std::thread> others;
    for (size_t i = 1; i < jobs.size(); ++i) {
        others.emplace_back([&job = jobs[i], &running, &lock, &ended] {
            job();
            const std::lock_guard hold(lock);
            if (--running == 0)
                ended.notify_one();
        });
    }
    if (!jobs.empty())
        jobs[0]();
    // A busy machine may run the others seconds later: the progress this
    // thread keeps alive goes on meanwhile, and the last to end wakes it.
    {
        std::unique_lock hold(lock);
        while (!ended.wait_for(hold, std::chrono::milliseconds(1), [&] { return running == 0; })) {
            hold.unlock();
            workGoesOn();
            hold.lock();
        }
    }
    for (std::thread &t : others)
        t.join();
}

size_t sharesOf(size_t items, size_t least)
{
    return items < least ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
}

} // namespace db
