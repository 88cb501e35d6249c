// The native SDK's log lines cross from its threads to the frame pump through the log cache. Also built
// under ThreadSanitizer (test_sdk_tsan), so keep this file to the bridge and the stand-in library.
#include "sdk/KeloSDKLibrary.h"
#include "sdk/libNativeKeloSDK.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
std::filesystem::path StandInFolder()
{
#ifdef KELOSDK_TEST_LIBRARY_DIR
    return KELOSDK_TEST_LIBRARY_DIR;
#else
    return std::filesystem::path(SWEET_BINARY_DIR) / "app";
#endif
}

using LogFromThreadsFn = void (*)(int threadCount, int linesPerThread);
using JoinFn = void (*)();

class NativeLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeloSDKLibrary::SetFolder(StandInFolder());
        libNativeKeloSDK::Reset();
        // The stand-in's own progress lines are below this level and stay out of the way.
        libNativeKeloSDK::SetLogLevel(2);
    }
    void TearDown() override { libNativeKeloSDK::Reset(); }

    template <class Fn> Fn StandInControl(const char* name)
    {
        std::string whyNot;
        Fn fn = KeloSDKLibrary::Entry<Fn>(libNativeKeloSDK::KELOSDK_DLL_NAME, name, whyNot);
        EXPECT_NE(fn, nullptr) << whyNot;
        return fn;
    }

    std::vector<std::pair<int, std::string>> received;
};
} // namespace

TEST_F(NativeLogTest, ALineBeforeAnyReceiverIsDroppedAndLinesWaitForThePump)
{
    libNativeKeloSDK::KeloSDKInternalLogCallback(3, "before any receiver");
    libNativeKeloSDK::SetLogCallback([this](int level, const std::string& text)
                                     { received.emplace_back(level, text); });
    libNativeKeloSDK::Update(1.0f / 30.0f);
    EXPECT_TRUE(received.empty()) << "a line from before the receiver must not be kept";

    libNativeKeloSDK::KeloSDKInternalLogCallback(4, "after");
    libNativeKeloSDK::KeloSDKInternalLogCallback(4, nullptr);
    EXPECT_TRUE(received.empty()) << "lines reach the receiver only in the frame pump";
    libNativeKeloSDK::Update(1.0f / 30.0f);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::pair<int, std::string>{4, "after"}));
    EXPECT_EQ(libNativeKeloSDK::mStaticLogCache().size(), 0u);
}

TEST_F(NativeLogTest, FourThreadsLoggingWhileTheGamePumpsLoseNothingAndKeepTheirOrder)
{
    constexpr int threads = 4;
    constexpr int lines = 2000;
    libNativeKeloSDK::SetLogCallback([this](int level, const std::string& text)
                                     { received.emplace_back(level, text); });
    auto logFromThreads = StandInControl<LogFromThreadsFn>("KeloSDKStandIn_LogFromThreads");
    auto join = StandInControl<JoinFn>("KeloSDKStandIn_JoinLogThreads");
    ASSERT_TRUE(logFromThreads && join);

    logFromThreads(threads, lines);
    // Pump as the frames would, while the threads are still writing.
    for (int frame = 0; frame < 200000 && received.size() < static_cast<size_t>(threads * lines); ++frame)
        libNativeKeloSDK::Update(1.0f / 30.0f);
    join();
    libNativeKeloSDK::Update(1.0f / 30.0f);

    std::map<int, int> next; // thread -> the line number expected next from it
    std::set<std::string> seen;
    int ours = 0;
    for (const auto& [level, text] : received)
    {
        int thread = -1, n = -1;
        if (std::sscanf(text.c_str(), "%d %d", &thread, &n) != 2) continue; // the stand-in's own lines
        ++ours;
        EXPECT_TRUE(seen.insert(text).second) << "duplicated: " << text;
        EXPECT_EQ(n, next[thread]) << "thread " << thread << " out of order";
        next[thread] = n + 1;
        EXPECT_EQ(level, 2);
    }
    EXPECT_EQ(ours, threads * lines);
    ASSERT_EQ(next.size(), static_cast<size_t>(threads));
    for (const auto& [thread, count] : next)
        EXPECT_EQ(count, lines) << "thread " << thread;
}
