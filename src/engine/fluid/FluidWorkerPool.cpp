#include "engine/fluid/FluidWorkerPool.h"

#include <algorithm>
#include <chrono>

namespace engine
{
namespace
{
// After this many idle turns a waiting thread gives its core away: when the machine has fewer free cores than
// the pool has threads, spinning on would keep the very thread it waits for from running.
constexpr unsigned spinsBeforeYield = 4096;
// Chunks begin where an eight-lane block would.
constexpr int kChunkAlign = 8;
// How long a worker stays awake after a step before it sleeps until the next.
constexpr std::chrono::microseconds kStayAwake{500};

inline void CpuRelax(unsigned& spins)
{
    if (++spins >= spinsBeforeYield)
    {
        spins = 0;
        std::this_thread::yield();
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
} // namespace

FluidWorkerPool::FluidWorkerPool(int threadCount)
{
    int extra = std::clamp(threadCount, 1, 64) - 1;
    for (int i = 0; i < extra; ++i)
        workers.emplace_back([this] { WorkerLoop(); });
}

FluidWorkerPool::~FluidWorkerPool()
{
    {
        std::lock_guard lock(mutex);
        isQuitting = true;
        isSpinning = false;
    }
    wake.notify_all();
    for (std::thread& t : workers)
        t.join();
}

void FluidWorkerPool::RunChunks()
{
    for (;;)
    {
        int begin = nextChunk.fetch_add(jobChunk, std::memory_order_relaxed);
        if (begin >= jobCount) return;
        job(jobContext, begin, std::min(begin + jobChunk, jobCount));
    }
}

void FluidWorkerPool::Run(int count, RangeCall call, void* context)
{
    if (count <= 0) return;
    if (workers.empty())
    {
        call(context, 0, count);
        return;
    }
    if (!isSpinning.load(std::memory_order_relaxed))
    {
        {
            std::lock_guard lock(mutex);
            isSpinning = true;
        }
        wake.notify_all();
    }
    job = call;
    jobContext = context;
    jobCount = count;
    // About six chunks a thread: enough to even out dense and sparse parts, few enough that taking one
    // costs nothing next to computing it.
    jobChunk =
        std::max(kChunkAlign, (count / (ThreadCount() * 6) + kChunkAlign - 1) / kChunkAlign * kChunkAlign);
    nextChunk.store(0, std::memory_order_relaxed);
    pending.store(static_cast<int>(workers.size()), std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    RunChunks();
    unsigned spins = 0;
    while (pending.load(std::memory_order_acquire) != 0)
        CpuRelax(spins);
}

void FluidWorkerPool::Rest()
{
    std::lock_guard lock(mutex);
    isSpinning = false;
}

void FluidWorkerPool::WorkerLoop()
{
    unsigned seen = 0;
    for (;;)
    {
        // Steps that follow close on each other (several solvers, or a caller stepping in a loop) find the
        // worker awake: waking a sleeping thread can take longer than a whole small step.
        const auto until = std::chrono::steady_clock::now() + kStayAwake;
        unsigned spins = 0, looks = 0;
        while (!isSpinning.load(std::memory_order_relaxed) && !isQuitting.load(std::memory_order_relaxed) &&
               (++looks % 256 != 0 || std::chrono::steady_clock::now() < until))
            CpuRelax(spins);
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return isQuitting.load() || isSpinning.load(); });
            if (isQuitting) return;
        }
        // A posted pass stays posted until every worker has run it, so none can be missed here.
        spins = 0;
        while (isSpinning.load(std::memory_order_relaxed) ||
               generation.load(std::memory_order_acquire) != seen)
        {
            unsigned g = generation.load(std::memory_order_acquire);
            if (g != seen)
            {
                seen = g;
                RunChunks();
                pending.fetch_sub(1, std::memory_order_release);
                spins = 0;
            }
            else
                CpuRelax(spins);
        }
    }
}
} // namespace engine
