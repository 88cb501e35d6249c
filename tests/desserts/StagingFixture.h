/*
 * Provides what the staging tests share: a small scene written as JSON, a fixture that loads it,
 * and comparisons for vectors and colours. SetUp selects the test data, registers a builder for
 * the scene, creates the engine and loads the scene by name, after which gs and gm point at the
 * live staging and driver. A test then calls UseLevel to give the driver a recipe before it calls
 * the staging. The definitions are inline because more than one test file includes this header.
 */
#pragma once

#include "data/DataCenter.h"
#include "data/G.h"
#include "desserts/CooktopSetting.h"
#include "desserts/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "level/GameManager.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace stagingtest
{
/// A headless level scene cut down to what the staging talks to: a level driver that does not start (its
/// fields are set by each test), the main camera and light, the scenery template and the HUD elements the
/// staging shows and hides.
inline const char* kSceneText = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "enabled": false,
    "EnterSoildColorPlane": {"ref": "GameScene/EnterSoildColorPlane"}, "tapPanel": {"ref": "Canvas/TapPanel"},
    "snapperBakeParent": {"ref": "GameScene/SnapperBakeParent"}, "MainLight": {"ref": "Directional Light"}}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12.3, 5.7], "rotation": [28, 180, 0],
   "components": [{"type": "Camera", "fieldOfView": 40}]},
  {"name": "Directional Light", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
  {"template": "ScenePrefab/GameScene"},
  {"name": "Canvas", "children": [{"name": "TapPanel", "children": [
    {"name": "targetFoodBg"}, {"name": "failPanel", "active": false}, {"name": "mask", "active": false},
    {"name": "holdToHeat", "active": false}]}]}
]})";

class StagingScene : public sweet::test::HeadlessGameTest
{
protected:
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        // Static state that outlives a single test, so it is set again each time. The timings in
        // the tests assume this ease for tweens that name none.
        engine::Tween::defaultEase = engine::Ease::OutQuad;
        // Chosen before the engine exists, so the data is in place by the time anything in the
        // scene asks for it.
        DataCenter::SetOverrideFile(std::filesystem::path(SWEET_SOURCE_DIR) /
                                    "tests/desserts/fixtures/staging_data.json");
        // Must come before LoadSceneNow, which finds the builder under this same name. The text is
        // parsed anew on each load, so no test sees changes made by another.
        engine::Engine::RegisterBuiltinScene("StagingTest",
                                             [](engine::Scene& scene)
                                             {
                                                 auto doc = std::make_shared<const nlohmann::json>(
                                                     nlohmann::json::parse(kSceneText));
                                                 engine::SceneLoader::BuildScene(doc, scene, "StagingTest");
                                             });
        MakeEngine();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use gs and gm
        // without checking them for null.
        ASSERT_TRUE(engine->LoadSceneNow("StagingTest"));
        gs = GameScene::instance;
        gm = GameManager::instance;
        ASSERT_NE(gs, nullptr);
        ASSERT_NE(gm, nullptr);
        // The baseline for later checks: a test that expects no new errors compares the current
        // count with this one.
        loadErrors = engine::Log::Count(engine::LogLevel::Error);
    }
    /// Makes the driver play this recipe of this food, with this background text.
    void UseLevel(TargetFood food, int recipeId, const std::string& background = "")
    {
        gm->curTargetFood = food;
        // The recipe id is looked up in the dictionary of the given food, so the same number means
        // a different recipe for another food.
        gm->levelData = G::dc.gd->LevelDict(food).Get(recipeId);
        gm->globalLevelData.backgroundColor = background;
        ASSERT_NE(gm->levelData, nullptr);
    }
    GameScene* gs = nullptr;
    GameManager* gm = nullptr;
    int loadErrors = 0;
};

// Each axis is checked on its own, so a failure names the one that is off. The tolerance applies
// per axis and not to the distance.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Alpha counts too, so a paint that changes only the opacity fails. The tolerance is well below
// one step of an 8-bit channel, 1/255 or about 0.004, so neighbouring byte values still count as
// different.
inline void ExpectColor(engine::Color actual, engine::Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}
} // namespace stagingtest
