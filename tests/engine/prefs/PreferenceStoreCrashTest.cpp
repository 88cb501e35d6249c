// A writer process is killed in the middle of its writes; the store must open afterwards and hold every
// write the writer saw return, each with an intact value.

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace
{
// Far more than the writer gets through before it is killed.
constexpr int kWritesPerRound = 10'000'000;

std::string KeyOf(int round, int i)
{
    std::string key = "k";
    return key.append(std::to_string(round * kWritesPerRound + i));
}

// Each index writes one kind, so all three kinds go through the crash.
PreferenceStore::Value ValueOf(int round, int i)
{
    switch (i % 3)
    {
    case 0:
        return i * 7 - 3 + round;
    case 1:
        return static_cast<float>(i) * 0.1f + static_cast<float>(round);
    default:
        return "value " + std::to_string(i) + " of round " + std::to_string(round) + " ✓";
    }
}

void WriteValue(int round, int i)
{
    PreferenceStore::Value v = ValueOf(round, i);
    if (const int* n = std::get_if<int>(&v))
        PreferenceStore::SetInt(KeyOf(round, i), *n);
    else if (const float* f = std::get_if<float>(&v))
        PreferenceStore::SetFloat(KeyOf(round, i), *f);
    else
        PreferenceStore::SetString(KeyOf(round, i), std::get<std::string>(v));
}

/// The child: opens the store and writes until it is killed, reporting each index once its write returned.
[[noreturn]] void RunWriter(const fs::path& folder, int round, int reportFd)
{
    Log::SetEcho(false);
    if (!PreferenceStore::Open(folder)) _exit(3);
    for (int32_t i = 0; i < kWritesPerRound; ++i)
    {
        WriteValue(round, i);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

class PreferenceStoreCrashTest : public ::testing::Test
{
protected:
    fs::path dir;

    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        PreferenceStore::Close();
        std::string pattern = (fs::temp_directory_path() / "prefs-crash-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        PreferenceStore::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// Runs one writer, kills it after `killAfter` reports, and returns every index it reported.
    std::set<int> KillWriterAfter(int round, int killAfter)
    {
        std::set<int> reported;
        int fds[2];
        if (pipe(fds) != 0)
        {
            ADD_FAILURE() << "pipe failed";
            return reported;
        }
        pid_t pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            RunWriter(dir, round, fds[1]);
        }
        close(fds[1]);
        if (pid < 0)
        {
            close(fds[0]);
            ADD_FAILURE() << "fork failed";
            return reported;
        }

        bool isKilled = false;
        char buffer[4096];
        size_t pending = 0; // bytes of a report split across reads
        int32_t partial = 0;
        for (;;)
        {
            // Only a guard against a stuck writer, far beyond any normal run.
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 60'000) == 0)
            {
                ADD_FAILURE() << "the writer stopped reporting";
                kill(pid, SIGKILL);
                break;
            }
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break; // the writer is gone and everything it wrote has been read
            for (ssize_t b = 0; b < n; ++b)
            {
                reinterpret_cast<char*>(&partial)[pending++] = buffer[b];
                if (pending == sizeof partial)
                {
                    reported.insert(partial);
                    pending = 0;
                }
            }
            if (!isKilled && static_cast<int>(reported.size()) >= killAfter)
            {
                kill(pid, SIGKILL);
                isKilled = true;
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer was meant to die by SIGKILL, status " << status;
        return reported;
    }
};

TEST_F(PreferenceStoreCrashTest, KilledWriterLosesNoCommittedKeyAndLeavesNoDamagedValue)
{
    // Several kills in a row on the same store, each recovering what the previous one left.
    const int killPoints[] = {1, 37, 500, 2000};
    std::vector<std::set<int>> reportedByRound;
    for (int round = 0; round < static_cast<int>(std::size(killPoints)); ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::set<int> reported = KillWriterAfter(round, killPoints[round]);
        ASSERT_GE(static_cast<int>(reported.size()), killPoints[round]);
        // Reports come in order with no gap.
        EXPECT_EQ(*reported.rbegin() + 1, static_cast<int>(reported.size()));
        reportedByRound.push_back(std::move(reported));

        Log::Clear();
        ASSERT_TRUE(PreferenceStore::Open(dir));
        for (int r = 0; r <= round; ++r)
            for (int i : reportedByRound[r])
            {
                std::optional<PreferenceStore::Value> v = PreferenceStore::GetRaw(KeyOf(r, i));
                ASSERT_TRUE(v.has_value()) << "committed key " << KeyOf(r, i) << " is missing";
                ASSERT_EQ(*v, ValueOf(r, i)) << "key " << KeyOf(r, i);
            }
        // Nothing else is there but, at most, the one write per round that finished after the last report.
        size_t expected = 0;
        for (int r = 0; r <= round; ++r)
            expected += reportedByRound[r].size();
        auto all = PreferenceStore::All();
        EXPECT_GE(all.size(), expected);
        EXPECT_LE(all.size(), expected + static_cast<size_t>(round + 1));
        for (const auto& [key, value] : all)
        {
            int number = std::stoi(key.substr(1));
            EXPECT_EQ(value, ValueOf(number / kWritesPerRound, number % kWritesPerRound)) << "key " << key;
        }
        EXPECT_EQ(Log::Count(LogLevel::Error), 0);
        PreferenceStore::Close(); // the next writer must not inherit an open connection
    }
}
} // namespace
