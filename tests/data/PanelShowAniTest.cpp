/*
 * Checks the pop animation of a panel by stepping an engine at 30 frames a second and reading the
 * panel's scale. Showing grows it from 0 to 1.2 in half a second and settles at 1 after another
 * 0.2 seconds; hiding shrinks it to 0. A new call replaces the animation still running on the
 * panel.
 */
#include "data/G.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
class PanelShowAniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // The engine must exist before the panel is created and steps are run.
        engine = std::make_unique<engine::Engine>();
        panel = engine::GameObject::Create("Panel");
    }
    void TearDown() override
    {
        engine.reset();
        engine::Log::SetEcho(true);
    }
    void Seconds(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses no
        // step: 0.2 seconds gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 30.0f + 0.5f); ++i)
            engine->Step(1.0f / 30.0f);
    }
    float Scale() const { return panel->transform()->localScale().x; }

    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* panel = nullptr;
};

TEST_F(PanelShowAniTest, ShowingPopsFromZeroPastFullSizeAndSettles)
{
    G::PanelShowAni(panel, true);
    // The scale is 0 right after the call, before any step has run.
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 1.2f, 1e-3f);
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    EXPECT_EQ(panel->transform()->localScale(), engine::Vector3(Scale(), Scale(), Scale()));
}

TEST_F(PanelShowAniTest, ShowingAgainRestartsFromZero)
{
    G::PanelShowAni(panel, true);
    Seconds(0.4f);
    ASSERT_GT(Scale(), 0.5f);
    G::PanelShowAni(panel, true);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    // The first pop is gone, not queued behind the second.
    EXPECT_EQ(engine::Tween::ActiveCount(), 1);
    Seconds(0.3f); // the first pop would have ended here and left the panel at 1
    EXPECT_LT(Scale(), 1.0f);
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 1.2f, 1e-3f);
    Seconds(0.2f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
}

TEST_F(PanelShowAniTest, HidingShrinksToZeroAndLeavesThePanelActive)
{
    G::PanelShowAni(panel, true);
    Seconds(0.3f);
    G::PanelShowAni(panel, false);
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 0.0f, 1e-4f);
    Seconds(0.5f); // the interrupted pop does not come back
    EXPECT_NEAR(Scale(), 0.0f, 1e-4f);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(PanelShowAniTest, NoPanelIsAnErrorNotACrash)
{
    engine::TweenHandle handle = G::PanelShowAni(nullptr, true);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "PanelShowAni"));
}
} // namespace
