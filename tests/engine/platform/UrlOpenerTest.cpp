// The address opener: the desktop one starts xdg-open with the address as its single argument, and only a
// plain http or https address ever reaches it.
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::DesktopUrlOpener;
using engine::Log;
using engine::LogLevel;
using engine::UrlOpener;

namespace
{
// The fixture replaces the real launch with a lambda that records the argument list and reports
// success, so a test can check what would have been started without starting it.
class UrlOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::Clear();
        UrlOpener::Install(std::make_unique<DesktopUrlOpener>(
            [this](const std::vector<std::string>& argv)
            {
                calls.push_back(argv);
                return true;
            }));
    }
    // The installed lambda captures this fixture, so it must be uninstalled before the fixture is
    // destroyed.
    void TearDown() override { UrlOpener::Install(nullptr); }

    std::vector<std::vector<std::string>> calls;
};

TEST_F(UrlOpenerTest, AnAddressWithShellCharactersIsOneUnchangedArgument)
{
    const std::string url = "https://example.org/a?id=1&x='y'";
    EXPECT_TRUE(UrlOpener::Open(url));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(UrlOpenerTest, OnlyPlainWebAddressesAreOpened)
{
    struct Case
    {
        const char* url;
        bool opened;
    };
    // The refused addresses include another scheme, a space, control characters, an empty host and
    // a leading dash, which a program could take for an option.
    for (Case c :
         {Case{"http://example.org/", true}, Case{"https://example.org", true}, Case{"javascript:x", false},
          Case{"file:///etc/passwd", false}, Case{"https://example.org/a b", false},
          Case{"https://example.org/\n", false}, Case{"https://example.org/\x7f", false},
          Case{"https://", false}, Case{"https:///etc", false}, Case{"HTTPS-like://x", false},
          Case{"", false}, Case{"-https://x", false}})
    {
        SCOPED_TRACE(c.url);
        // The cases share one fixture, so an earlier call or refusal would otherwise count towards
        // this case.
        calls.clear();
        Log::Clear();
        EXPECT_EQ(UrlOpener::Open(c.url), c.opened);
        EXPECT_EQ(calls.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(Log::Contains(LogLevel::Error, "Refusing to open"), !c.opened);
    }
}

TEST_F(UrlOpenerTest, AFailedStartIsReportedAsAFailure)
{
    // This takes the place of the recording opener from SetUp; the address itself is valid, so the
    // failure can only come from the launch.
    UrlOpener::Install(
        std::make_unique<DesktopUrlOpener>([](const std::vector<std::string>&) { return false; }));
    EXPECT_FALSE(UrlOpener::Open("https://example.org"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Could not start xdg-open"));
}

TEST(UrlOpenerSpawn, AMissingProgramIsAnErrorNotACrash)
{
    Log::Clear();
    // SpawnDetached is called directly, with no opener installed. A missing program has to come
    // back as false plus a logged error, while the bare name "true" must still be found and
    // started.
    EXPECT_FALSE(DesktopUrlOpener::SpawnDetached({"/nonexistent/sweetshop-opener"}));
    EXPECT_GT(Log::Count(LogLevel::Error), 0);
    EXPECT_TRUE(DesktopUrlOpener::SpawnDetached({"true"}));
}

TEST(UrlOpenerStandIn, HeadlessOnlyLogsTheAddress)
{
    UrlOpener::Install(std::make_unique<engine::LoggingUrlOpener>());
    Log::Clear();
    EXPECT_TRUE(UrlOpener::Open("https://example.org/p"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "open url: https://example.org/p"));
    UrlOpener::Install(nullptr);
}
} // namespace
