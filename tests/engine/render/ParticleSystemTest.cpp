/*
 * Drives particle systems through a real Engine in frames of 1/30 s and checks how many particles
 * live, how they move and when a system counts as playing. A test builds a quiet system with the
 * fixture, sets its emission fields, calls Play or Emit, lets frames pass and then reads the
 * particles back.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

class ParticleSystemTest : public ::testing::Test
{
protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    // Rate 0 and no play on awake keep the system silent until a test asks for particles. The
    // lifetime of 10 s outlasts the runs here, so a count equals what was emitted unless a test
    // shortens it.
    ParticleSystem* Make(const char* name, Transform* parent = nullptr)
    {
        GameObject* go = GameObject::Create(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startLifetime = 10;
        ps->rateOverTime = 0;
        return ps;
    }
    // Adding 0.5 before the cast rounds to whole frames: 0.4 s gives 12.5, cut to 12 steps.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i)
            engine->Step(1.0f / 30);
    }
};

TEST_F(ParticleSystemTest, RateEmitsSteadilyAndBurstsAtTheirTimes)
{
    ParticleSystem* ps = Make("Fx");
    ps->rateOverTime = 30;
    ps->bursts.push_back({0.5f, MinMax(7), 1, 0});
    ps->duration = 10;
    ps->Play();
    Run(0.4f);
    EXPECT_NEAR(ps->particleCount(), 12, 1);
    Run(0.2f);
    EXPECT_NEAR(ps->particleCount(), 18 + 7, 1) << "the burst came at 0.5 s";
}

TEST_F(ParticleSystemTest, OneShotsStopEmittingAndEndWhenTheirParticlesDie)
{
    ParticleSystem* ps = Make("Puff");
    ps->looping = false;
    ps->duration = 0.2f;
    // Longer than the emission time, so at 0.4 s emission is over while the 20 particles still
    // live; at 0.9 s they are gone.
    ps->startLifetime = 0.5f;
    ps->bursts.push_back({0, MinMax(20), 1, 0});
    ps->Play();
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->isPlaying());
    Run(0.3f);
    EXPECT_FALSE(ps->isEmitting());
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEveryCycle)
{
    ParticleSystem* ps = Make("Taps");
    ps->duration = 0.5f;
    ps->bursts.push_back({0, MinMax(5), 1, 0});
    ps->Play();
    // Ends before the fourth cycle would begin at 1.5 s.
    Run(1.4f);
    EXPECT_EQ(ps->particleCount(), 15) << "bursts at 0, 0.5 and 1.0 s";
}

TEST_F(ParticleSystemTest, ChildrenFollowTheParentAndStartSpeedCanChange)
{
    ParticleSystem* fire = Make("Fire");
    ParticleSystem* glow = Make("Glow", fire->transform());
    fire->rateOverTime = glow->rateOverTime = 30;
    fire->Play();
    // Play on the parent alone reached the child through the transform hierarchy.
    EXPECT_TRUE(glow->isPlaying());
    fire->SetStartSpeed(2.5f);
    Run(0.2f);
    ASSERT_GT(fire->particleCount(), 0);
    EXPECT_NEAR(fire->particles().back().velocity.Magnitude(), 2.5f, 1e-4);
    fire->Stop();
    EXPECT_FALSE(glow->isPlaying());
    EXPECT_GT(glow->particleCount(), 0) << "stopping lets live particles finish";
    fire->Clear();
    EXPECT_EQ(glow->particleCount(), 0);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesEffects)
{
    ParticleSystem* ps = Make("Steam");
    ps->rateOverTime = 30;
    ps->Play();
    Run(0.3f);
    int n = ps->particleCount();
    Vector3 p = ps->particles()[0].position;
    Time::timeScale = 0;
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles()[0].position, p);
    // The scale is static, so a zero left here would outlive this test.
    Time::timeScale = 1;
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesAndSeedsRepeat)
{
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    for (ParticleSystem* ps : {a, b})
    {
        // Seeded before Emit, so both systems draw the same speeds between 1 and 3.
        ps->SetRandomSeed(42);
        ps->startSpeed = MinMax(1, 3);
        ps->startLifetime = 1;
        ps->startSize = 2;
        ps->colorOverLifetime.alphaKeys = {{0, 1}, {1, 0}};
        ps->sizeOverLifetime.keys = {{0, 1}, {1, 0.5f}};
        ps->Emit(5);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].velocity,
                  b->particles()[static_cast<size_t>(i)].velocity);
    // Half of the 1 s lifetime: alpha is midway from 1 to 0, and size is 2 * 0.75 = 1.5.
    a->Simulate(0.5f);
    const auto& p = a->particles()[0];
    EXPECT_NEAR(a->CurrentColor(p).a, 0.5f, 1e-4);
    EXPECT_NEAR(a->CurrentSize(p), 1.5f, 1e-4);
}
