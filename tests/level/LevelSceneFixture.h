#pragma once

#include "data/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "level/GameManager.h"
#include "support/HeadlessGameTest.h"
#include "support/RunGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace leveltest
{
/// The content most level tests play: ten global levels over all four desserts, unRepeatLevelCount 3, a
/// reward level at level number 4, advertisements switched off.
inline nlohmann::json TenLevels()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/tests/e2e/level/fixtures/ten_levels.json");
    return nlohmann::json::parse(in);
}

/// A headless engine with the shipped level scene, fresh in-memory progress and given game data.
class LevelScene : public sweet::test::HeadlessGameTest
{
protected:
    /// Loads the level scene over the data (the level starts on the first frame).
    void Load(const nlohmann::json& data = TenLevels())
    {
        std::ofstream(dir / "game_data.json") << data.dump();
        DataCenter::SetOverrideFile(dir / "game_data.json");
        MakeEngine();
        ASSERT_TRUE(engine->LoadSceneNow("IndexScene"));
    }
    /// Loads and waits until the first tap is taken.
    void LoadToFirstTap(const nlohmann::json& data = TenLevels())
    {
        Load(data);
        Seconds(4.2f);
        ASSERT_NE(gm(), nullptr);
        ASSERT_EQ(gm()->gp, GamePhase::StartOpenMould);
    }
    GameManager* gm() const { return GameManager::instance; }

    sweet::test::TempDir dir;
};
} // namespace leveltest
