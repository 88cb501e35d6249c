/*
 * Checks how FluidWorkerPool::ParallelFor cuts an index range into pieces: no index skipped or
 * repeated, cuts only at multiples of eight, and more pieces than threads on long loops. One pool
 * per thread count runs eight loop lengths in turn, so state left over from one loop can show up
 * in the next.
 */
#include "engine/fluid/FluidWorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace engine;

TEST(FluidWorkerPool, EveryIndexRunsOnceInPiecesThatStartWhereEightLaneBlocksDo)
{
    for (int threads : {1, 2, 3})
    {
        FluidWorkerPool pool(threads);
        for (int count : {1, 7, 8, 9, 63, 100, 1106, 10000})
        {
            std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
            std::mutex m;
            std::vector<std::pair<int, int>> ranges;
            std::vector<std::thread::id> seen;
            // The hit counters are atomic, while the vectors need the lock to grow. The checks
            // afterwards read without it, so ParallelFor must not return before its last piece has
            // finished.
            pool.ParallelFor(count,
                             [&](int begin, int end)
                             {
                                 for (int i = begin; i < end; ++i)
                                     hits[static_cast<size_t>(i)].fetch_add(1);
                                 std::lock_guard lock(m);
                                 ranges.emplace_back(begin, end);
                                 seen.push_back(std::this_thread::get_id());
                             });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1)
                    << "index " << i << " of " << count << " on " << threads << " threads";
            for (auto [begin, end] : ranges)
            {
                // Only the start has to be aligned: 9 indices may be cut at 8, leaving a tail of
                // one.
                EXPECT_EQ(begin % 8, 0) << "a range starting inside an eight-lane block, " << count;
                EXPECT_LT(begin, end);
            }
            if (threads == 1)
            {
                EXPECT_EQ(ranges.size(), 1u) << "one thread runs the whole loop at once";
            }
            // Dense parts of a fluid cost more than sparse ones: a long loop goes out in more pieces than
            // there are threads, so that one thread takes cheap pieces while another works a dear one.
            if (threads > 1 && count >= 1000)
            {
                EXPECT_GT(ranges.size(), static_cast<size_t>(threads));
            }
        }
        pool.Rest();
    }
}
