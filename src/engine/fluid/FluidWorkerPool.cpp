#include "engine/fluid/FluidWorkerPool.h"

#include <algorithm>

namespace engine
{
namespace
{
// After this many idle turns a waiting thread gives its core away: when the machine has fewer free cores than
// the pool has threads, spinning on would keep the very thread it waits for from running.
constexpr unsigned spinsBeforeYield = 4096;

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
        workers.emplace_back([this, i] { WorkerLoop(i + 1); });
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

void FluidWorkerPool::RunRange(int index)
{
    int threads = ThreadCount();
    int begin = static_cast<int>(static_cast<long long>(jobCount) * index / threads);
    int end = static_cast<int>(static_cast<long long>(jobCount) * (index + 1) / threads);
    if (begin < end) job(jobContext, begin, end);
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
    pending.store(static_cast<int>(workers.size()), std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    RunRange(0);
    unsigned spins = 0;
    while (pending.load(std::memory_order_acquire) != 0)
        CpuRelax(spins);
}

void FluidWorkerPool::Rest()
{
    std::lock_guard lock(mutex);
    isSpinning = false;
}

void FluidWorkerPool::WorkerLoop(int index)
{
    unsigned seen = 0;
    for (;;)
    {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return isQuitting.load() || isSpinning.load(); });
            if (isQuitting) return;
        }
        // A posted pass stays posted until every worker has run it, so none can be missed here.
        unsigned spins = 0;
        while (isSpinning.load(std::memory_order_relaxed) ||
               generation.load(std::memory_order_acquire) != seen)
        {
            unsigned g = generation.load(std::memory_order_acquire);
            if (g != seen)
            {
                seen = g;
                RunRange(index);
                pending.fetch_sub(1, std::memory_order_release);
                spins = 0;
            }
            else
                CpuRelax(spins);
        }
    }
}
} // namespace engine
