/*
 * Supplies tween tests with a newly built engine, a silenced and emptied log and a known default
 * ease. Time moves only when a test calls Frames or Seconds; the latter rounds to whole steps
 * first.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>
#include <memory>
#include <string_view>

/// A fresh engine per test, stepped at the runner's fixed 1/30 s.
class TweenFixture : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 30.0f;
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine = std::make_unique<engine::Engine>();
        // The default ease is shared by all tests, so it is set back here in case an earlier test
        // changed it.
        engine::Tween::defaultEase = engine::Ease::OutQuad;
    }
    void TearDown() override { engine.reset(); }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
    /// Whole frames in `seconds` (0.5 s -> 15).
    static int FramesIn(float seconds) { return static_cast<int>(seconds * 30.0f + 0.5f); }
    // Rounding happens per call: 0.7 s gives 21 steps, 0.2 s gives 6.
    void Seconds(float seconds) { Frames(FramesIn(seconds)); }

    static engine::Transform* Make(std::string_view name, engine::Vector3 at = {})
    {
        engine::Transform* t = engine::GameObject::Create(name)->transform();
        t->SetLocalPosition(at);
        return t;
    }
};

// Each axis is checked separately, so a failure shows which one is off.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
