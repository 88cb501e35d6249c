#pragma once

#include "data/DataCenter.h"
#include "data/G.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "level/GameManager.h"
#include "sdk/DesignEventChannel.h"
#include "sdk/SDKManager.h"
#include "sdk/SentReports.h"
#include "support/HeadlessGameTest.h"
#include "support/RunGame.h"
#include "ui/ResultPanelUI.h"
#include "ui/TapPanel.h"
#include "ui/UnlockPanel.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace resulttest
{
/// The shipped game data, for tests to adjust.
inline nlohmann::json ShippedData()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return nlohmann::json::parse(in);
}

/// A headless engine with the level scene over given game data, fresh in-memory progress, the shipped and
/// generated resources, and helpers to open the result panel as the level's end does.
class ResultScene : public sweet::test::HeadlessGameTest
{
protected:
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        SentReports::Clear();
        DesignEventChannel::Clear();
        SDKManager::Reset();
        UnlockPanel::ClearHistory();
    }
    void TearDown() override
    {
        if (std::getenv("SWEET_TEST_ERRORS"))
            for (const engine::LogEntry& e : engine::Log::Entries())
                if (e.level == engine::LogLevel::Error) std::printf("error: %s\n", e.text.c_str());
        HeadlessGameTest::TearDown();
    }

    /// Loads the level scene; the level starts on the first frame, which is stepped.
    void Load(const nlohmann::json& data = ShippedData())
    {
        std::ofstream(dir / "game_data.json") << data.dump();
        DataCenter::SetOverrideFile(dir / "game_data.json");
        MakeEngine();
        engine->sceneLoaded.push_back([this](const std::string&) { ++sceneLoads; });
        ASSERT_TRUE(engine->LoadSceneNow("IndexScene"));
        Frames(1);
        ASSERT_NE(GameManager::instance, nullptr);
    }
    /// Lets a scene load asked for this frame happen.
    void NextLoad()
    {
        Frames(1);
        Frames(1);
    }
    GameManager* gm() const { return GameManager::instance; }
    ResultPanelUI* result() const { return ResultPanelUI::instance; }
    UnlockPanel* unlock() const { return UnlockPanel::_instance; }

    /// Opens the result panel as the level's end does: through the HUD when the scene has one.
    void OpenResult()
    {
        ASSERT_NE(result(), nullptr);
        // The level's end comes long after the HUD has been shown.
        for (int i = 0;
             i < 200 && TapPanel::instance && !TapPanel::instance->gameObject()->activeInHierarchy(); ++i)
            Frames(1);
        if (TapPanel::instance && TapPanel::instance->results == result()->gameObject())
            TapPanel::instance->OnResult();
        else
        {
            result()->gameObject()->SetActive(true);
            result()->OnInit();
        }
    }
    /// Presses the result panel's continue once it shows, and lets the unlock panel build.
    void ContinueToUnlock()
    {
        Seconds(2.6f);
        ASSERT_TRUE(result()->continueBtn && result()->continueBtn->gameObject()->activeInHierarchy());
        result()->continueBtn->Click();
        Seconds(1.1f);
    }
    /// Whether the level scene is being loaded anew (a next level or a retry).
    bool IsReloading() const { return engine->pendingScene() == "IndexScene"; }

    sweet::test::TempDir dir;
    int sceneLoads = 0; // loads of any scene since the engine was made
};
} // namespace resulttest
