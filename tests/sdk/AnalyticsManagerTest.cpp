/*
 * Checks both directions of the analytics bridge: events tracked through the manager, and
 * callbacks that arrive with a type name and are turned back into an AnalyticsType for the
 * listener. The fixture's listener records what it hears in order, and the tests compare that
 * record or the log.
 */
#include "sdk/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "sdk/KeloSDKLibrary.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace
{
class Analytics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        KeloSDKLibrary::SetFolder(std::filesystem::path(SWEET_BINARY_DIR) / "app");
        AnalyticsManager::Instance().SetListener(
            [this](AnalyticsType type, const std::string& name, const std::string& message)
            { heard.emplace_back(type, name, message); });
    }
    void TearDown() override
    {
        // The listener captures this fixture and the manager is shared between tests, so it must
        // be removed before the fixture is destroyed.
        AnalyticsManager::Instance().SetListener(nullptr);
        engine::Log::SetEcho(true);
    }
    std::vector<std::tuple<AnalyticsType, std::string, std::string>> heard;
};
} // namespace

TEST_F(Analytics, EventsGoOutByTypeNameAndTheReceiverMapsTypesBack)
{
    // The stand-in echoes what it forwards to the registered listener.
    AnalyticsManager::Instance().TrackEventWithToken(AnalyticsType::appsflyer, "tok", "{}");
    AnalyticsManager::Instance().TrackEvent("level_up");
    AnalyticsManager::onAnalyticsCallback("adjust", "a", "m");
    // An unknown type name and a null one are both dropped without a warning, so neither b nor c
    // appears in the expected list.
    AnalyticsManager::onAnalyticsCallback("someother", "b", "m");
    AnalyticsManager::onAnalyticsCallback(nullptr, "c", "m");
    using H = std::tuple<AnalyticsType, std::string, std::string>;
    EXPECT_EQ(heard, (std::vector<H>{H{AnalyticsType::appsflyer, "tok", "{}"},
                                     H{AnalyticsType::firebase, "level_up", ""},
                                     H{AnalyticsType::adjust, "a", "m"}}));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0);
}

TEST_F(Analytics, AFailingListenerIsAWarning)
{
    AnalyticsManager::Instance().SetListener([](AnalyticsType, const std::string&, const std::string&)
                                             { throw std::runtime_error("listener broke"); });
    // The exception must be caught inside this call; if it escaped, the test would end here.
    AnalyticsManager::onAnalyticsCallback("firebase", "e", "m");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "AnalyticsManager, onAnalyticsCallback, Exception: listener broke"));
}
