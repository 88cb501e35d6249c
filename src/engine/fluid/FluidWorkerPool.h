#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine
{
/// A few threads that share a loop over particles, taking chunks of it in turn until none is left: particles
/// in dense parts of the fluid cost more than others, so equal shares would leave a thread waiting. Workers
/// spin while a solver step runs (a step issues dozens of short passes, too short to wake sleeping threads
/// for) and sleep between steps. Chunks start on multiples of eight, where the eight-lane kernels' blocks
/// start on one thread, and every particle is computed as on one thread: results do not depend on the
/// thread count.
class FluidWorkerPool
{
public:
    /// threadCount counts the calling thread; 1 runs everything inline.
    explicit FluidWorkerPool(int threadCount);
    ~FluidWorkerPool();
    FluidWorkerPool(const FluidWorkerPool&) = delete;
    FluidWorkerPool& operator=(const FluidWorkerPool&) = delete;

    int ThreadCount() const { return static_cast<int>(workers.size()) + 1; }
    /// Runs fn(begin, end) over [0, count) and returns when every range is done.
    template <class Fn> void ParallelFor(int count, Fn&& fn)
    {
        Run(
            count,
            [](void* context, int begin, int end)
            { (*static_cast<std::remove_reference_t<Fn>*>(context))(begin, end); },
            &fn);
    }
    /// Lets the workers go back to sleep until the next ParallelFor.
    void Rest();

private:
    using RangeCall = void (*)(void* context, int begin, int end);
    void Run(int count, RangeCall call, void* context);
    void WorkerLoop();
    void RunChunks();

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> isSpinning{false};
    std::atomic<bool> isQuitting{false};
    std::atomic<unsigned> generation{0};
    std::atomic<int> pending{0};
    RangeCall job = nullptr;
    void* jobContext = nullptr;
    int jobCount = 0;
    int jobChunk = 0;
    alignas(64) std::atomic<int> nextChunk{0};
};
} // namespace engine
