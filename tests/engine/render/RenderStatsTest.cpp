/*
 * Checks the figures kept for drawn frames: mean, highest and last value, the list per frame, and
 * frame rates. Frames are added with a number and an explicit time, so the tests set the clock
 * themselves and need not wait. Results are read from the JSON summary or directly from the stats.
 * Rates count the intervals between frames and not the frames, which is why a single frame has
 * none.
 */
#include "engine/render/RenderStats.h"

#include <gtest/gtest.h>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace
{
// The pixel counts are left at their default, so a frame made here counts as one whose pixels were
// not measured.
FrameStats Frame(int calls, int64_t triangles, int changes)
{
    FrameStats f;
    f.drawCalls = calls;
    f.triangles = triangles;
    f.stateChanges = changes;
    return f;
}
} // namespace

TEST(RenderStats, SummarisesEveryFigureAndKeepsEachFrameInOrder)
{
    RenderStats stats;
    Clock::time_point t0{};
    const FrameStats frames[] = {Frame(10, 100, 40), Frame(30, 900, 20), Frame(20, 200, 30)};
    for (int i = 0; i < 3; ++i)
        stats.Add(frames[i], 7 + i, t0 + std::chrono::milliseconds(50 * i));
    nlohmann::json j = stats.ToJson(true, true);
    EXPECT_EQ(j["frames"], 3);
    EXPECT_EQ(j["firstFrame"], 7) << "per-frame figures line up with the engine's frame numbers from here";
    struct Case
    {
        // The values are chosen so that maximum and last differ on every row and the order of the
        // frames matters. For triangles, (100 + 900 + 200) / 3 = 400, with 900 in the middle frame
        // and 200 at the end.
        const char* key;
        double mean;
        int64_t max, last;
    } cases[] = {{"drawCalls", 20, 30, 20}, {"triangles", 400, 900, 200}, {"stateChanges", 30, 40, 30}};
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(j[c.key]["mean"].get<double>(), c.mean) << c.key;
        EXPECT_EQ(j[c.key]["max"], c.max) << c.key;
        EXPECT_EQ(j[c.key]["last"], c.last) << c.key;
    }
    EXPECT_EQ(j["perFrame"]["drawCalls"], (nlohmann::json{10, 30, 20}));
    EXPECT_EQ(j["perFrame"]["triangles"], (nlohmann::json{100, 900, 200}));
    // Three frames 50 ms apart: two intervals in 0.1 s.
    EXPECT_DOUBLE_EQ(j["fps"].get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 0.1);
    EXPECT_FALSE(j.contains("pixels")) << "pixels appear only when they were counted";
    EXPECT_FALSE(j["perFrame"].contains("pixels"));
    nlohmann::json quiet = stats.ToJson(false, false);
    EXPECT_FALSE(quiet.contains("fps"));
    EXPECT_FALSE(quiet.contains("seconds"));
    EXPECT_FALSE(quiet.contains("perFrame"));
}

TEST(RenderStats, CountedPixelsAddUpByPart)
{
    RenderStats stats;
    FrameStats f = Frame(5, 50, 9);
    // The five parts add up to 1734 here and to 3510 in the next frame, so the mean is 2622. A
    // part may be 0 in a counted frame and still appears in the summary.
    f.pixels = {1000, 200, 30, 4, 500};
    stats.Add(f, 1, Clock::time_point{});
    f.pixels = {3000, 0, 10, 0, 500};
    stats.Add(f, 2, Clock::time_point{} + std::chrono::milliseconds(16));
    EXPECT_EQ(stats.last().totalPixels(), 3510);
    nlohmann::json j = stats.ToJson(true, true);
    EXPECT_EQ(j["pixels"]["max"], 3510);
    EXPECT_DOUBLE_EQ(j["pixels"]["mean"].get<double>(), (1734 + 3510) / 2.0);
    EXPECT_EQ(j["pixelsByPart"]["opaque"]["max"], 3000);
    EXPECT_EQ(j["pixelsByPart"]["liquid"]["last"], 0);
    EXPECT_EQ(j["pixelsByPart"]["interface"]["mean"], 500);
    EXPECT_EQ(j["perFrame"]["pixels"], (nlohmann::json{1734, 3510}));
    // Minus one keeps "not counted" apart from a counted frame that drew no pixels, whose total
    // would be 0.
    EXPECT_EQ(FrameStats().totalPixels(), -1) << "a frame not counted has no total";
}

TEST(RenderStats, FramesPerSecondNeedTwoFramesAndTheRecentRateFollowsTheLastFrames)
{
    RenderStats stats;
    EXPECT_EQ(stats.framesPerSecond(), 0.0);
    Clock::time_point t{};
    stats.Add(Frame(1, 1, 1), 1, t);
    // One frame has no interval and no elapsed time, so the rate is 0 where a division would have
    // nothing to divide by.
    EXPECT_EQ(stats.framesPerSecond(), 0.0);
    EXPECT_EQ(stats.recentFramesPerSecond(), 0.0);
    // 40 slow frames (10 a second), then 40 fast ones (50 a second).
    for (int i = 1; i <= 40; ++i)
        stats.Add(Frame(1, 1, 1), 1 + i, t += std::chrono::milliseconds(100));
    // The first frame at time zero starts the first interval, so the 40 added here end 40
    // intervals of 100 ms.
    EXPECT_NEAR(stats.recentFramesPerSecond(), 10.0, 1e-6);
    for (int i = 1; i <= 40; ++i)
        stats.Add(Frame(1, 1, 1), 41 + i, t += std::chrono::milliseconds(20));
    // The fast stretch is 40 intervals long. A window that reached back into the slow ones would
    // pull the result below 50.
    EXPECT_NEAR(stats.recentFramesPerSecond(), 50.0, 1e-6) << "only the last frames count";
    // Slow and fast parts take 4.0 s and 0.8 s. The overall rate is intervals over time, about
    // 16.7, and not the average of 10 and 50, which would be 30.
    EXPECT_NEAR(stats.framesPerSecond(), 80.0 / 4.8, 1e-6) << "the whole run: 80 intervals in 4.8 s";
}
