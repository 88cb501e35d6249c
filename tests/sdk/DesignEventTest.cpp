/*
 * Checks how a flat list of alternating names and values becomes the parameters of a design event.
 * Events gather in DesignEventChannel, which is cleared before each test, and are read back either
 * from the channel or through its dump section.
 */
#include "engine/core/Log.h"
#include "engine/platform/Dump.h"
#include "sdk/DesignEventChannel.h"
#include "sdk/SDKManager.h"

#include <gtest/gtest.h>

namespace
{
// Calls the matching section's function, so the result reflects the events logged so far. With no
// such section the result is a JSON null, which fails the comparison with an array.
nlohmann::json DumpSection(const std::string& key)
{
    for (const auto& [k, section] : engine::Dump::All())
        if (k == key) return section();
    return nullptr;
}

class DesignEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        DesignEventChannel::Clear();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};
} // namespace

TEST_F(DesignEvents, PairsBecomeParametersInTheDumpForm)
{
    SDKManager::LogDesignEvent("um_g_choose_model", {"um_g_current_level", 3, "um_g_model_name", "Model5",
                                                     "um_g_event_status", "True"});
    // Widened to double, 2.3f is about 2.29999995 and would not equal the parsed 2.3, so the dump
    // has to give the float's short decimal form.
    SDKManager::LogDesignEvent("um_g_open_mould", {"um_g_current_level", 4, "um_g_snapper_bake_time", 2.3f});
    SDKManager::LogDesignEvent("um_g_add_chocolate_sauce",
                               {"um_g_current_level", 5, "um_g_sauce_star", true});
    SDKManager::LogDesignEvent("um_g_game_next", {});
    EXPECT_EQ(DumpSection("designEvents"), nlohmann::json::parse(R"([
        {"name": "um_g_choose_model",
         "params": {"um_g_current_level": 3, "um_g_model_name": "Model5", "um_g_event_status": "True"}},
        {"name": "um_g_open_mould", "params": {"um_g_current_level": 4, "um_g_snapper_bake_time": 2.3}},
        {"name": "um_g_add_chocolate_sauce", "params": {"um_g_current_level": 5, "um_g_sauce_star": true}}
    ])"))
        << "an empty list sends nothing";
}

TEST_F(DesignEvents, ALaterNameReplacesAndAMissingValueIsLeftOut)
{
    // Nine entries make four pairs and a leftover name. The second a replaces the value 1 with x
    // but keeps its first place, so three parameters remain: a, b and 7.
    SDKManager::LogDesignEvent("e", {"a", 1, "b", 2, "a", "x", 7, false, "dangling"});
    ASSERT_EQ(DesignEventChannel::Events().size(), 1u);
    const auto& params = DesignEventChannel::Events()[0].params;
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].first, "a");
    EXPECT_EQ(params[0].second, DesignValue("x"));
    EXPECT_EQ(params[1].first, "b");
    EXPECT_EQ(params[2].first, "7") << "a name is taken as its text";
    EXPECT_EQ(params[2].second, DesignValue(false));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "dangling"));
}
