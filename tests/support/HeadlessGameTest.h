#pragma once

#include "data/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace sweet::test
{
/// The common ground of the in-process game tests: the shipped and generated resources, fresh in-memory
/// progress, a quiet log and a fixed seed; derived fixtures make the engine and load their scene.
class HeadlessGameTest : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::PreferenceStore::OpenInMemory();
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
        engine::Random::InitState(1);
    }
    void TearDown() override
    {
        engine.reset();
        DataCenter::SetOverrideFile({});
        engine::Input::pointerOverUI = nullptr;
        engine::Input::Reset();
        engine::Log::SetEcho(true);
    }

    /// A headless engine with every module installed.
    void MakeEngine()
    {
        engine = std::make_unique<engine::Engine>();
        engine::EngineSetup::InstallAll(*engine, true);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    engine::GameObject* Find(const std::string& path) const { return engine->activeScene()->Find(path); }

    std::unique_ptr<engine::Engine> engine;
};
} // namespace sweet::test
