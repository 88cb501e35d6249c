#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr float kFrame = 1.0f / 30.0f;

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Overrides every per-frame hook.
class Ticker : public Component
{
public:
    void Start() override { Calls().push_back(name() + ".Start"); }
    void Update() override { Calls().push_back(name() + ".Update"); }
    void LateUpdate() override { Calls().push_back(name() + ".LateUpdate"); }
    void FixedUpdate() override { Calls().push_back(name() + ".FixedUpdate"); }
};

// Overrides none of them: the engine soon stops visiting it, but its Start must still come.
class Starter : public Component
{
public:
    void Start() override { Calls().push_back(name() + ".Start"); }
};

// Only a late hook, so it leaves the update and fixed passes but stays in the late one.
class LateOnly : public Component
{
public:
    void LateUpdate() override { Calls().push_back(name() + ".LateUpdate"); }
};

class ComponentHooksTest : public testing::Test
{
protected:
    Engine engine;
    float fixedBefore = Time::fixedDeltaTime;
    void SetUp() override
    {
        Calls().clear();
        Time::fixedDeltaTime = kFrame; // one fixed step a frame keeps the expected lists short
    }
    void TearDown() override { Time::fixedDeltaTime = fixedBefore; }
    std::vector<std::string> Frame()
    {
        Calls().clear();
        engine.Step(kFrame);
        return Calls();
    }
};

TEST_F(ComponentHooksTest, HooklessClassesStillStartInOrderAndOverriddenHooksKeepRunning)
{
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Ticker>();
    GameObject* s = GameObject::Create("s");
    s->AddComponent<Starter>();
    GameObject* l = GameObject::Create("l");
    l->AddComponent<LateOnly>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Ticker>();

    // Fixed steps come before Start in the first frame, as they always did.
    using V = std::vector<std::string>;
    EXPECT_EQ(Frame(), (V{"a.Start", "a.Update", "s.Start", "b.Start", "b.Update", "a.LateUpdate",
                          "l.LateUpdate", "b.LateUpdate"}));
    const V steady{"a.FixedUpdate", "b.FixedUpdate", "a.Update",    "b.Update",
                   "a.LateUpdate",  "l.LateUpdate",  "b.LateUpdate"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame(), steady) << "frame " << i;

    // Objects of classes already known to have no hooks: created inactive, started when activated, in
    // their creation order among the others; a late hook goes on being called.
    GameObject* s2 = GameObject::Create("s2");
    s2->SetActive(false);
    s2->AddComponent<Starter>();
    GameObject* l2 = GameObject::Create("l2");
    l2->SetActive(false);
    l2->AddComponent<LateOnly>();
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Ticker>();
    EXPECT_EQ(Frame(), (V{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "c.Start", "c.Update",
                          "a.LateUpdate", "l.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    l2->SetActive(true);
    s2->SetActive(true);
    EXPECT_EQ(Frame(), (V{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update",
                          "s2.Start", "c.Update", "a.LateUpdate", "l.LateUpdate", "b.LateUpdate",
                          "l2.LateUpdate", "c.LateUpdate"}));

    // Inactive and disabled components are skipped and come back when switched on again.
    b->SetActive(false);
    c->GetComponent<Ticker>()->SetEnabled(false);
    EXPECT_EQ(Frame(), (V{"a.FixedUpdate", "a.Update", "a.LateUpdate", "l.LateUpdate", "l2.LateUpdate"}));
    b->SetActive(true);
    c->GetComponent<Ticker>()->SetEnabled(true);
    EXPECT_EQ(Frame(),
              (V{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update",
                 "a.LateUpdate", "l.LateUpdate", "b.LateUpdate", "l2.LateUpdate", "c.LateUpdate"}));

    // A destroyed component leaves every pass.
    GameObject::Destroy(a);
    engine.Step(kFrame);
    EXPECT_EQ(Frame(), (V{"b.FixedUpdate", "c.FixedUpdate", "b.Update", "c.Update", "l.LateUpdate",
                          "b.LateUpdate", "l2.LateUpdate", "c.LateUpdate"}));
}
} // namespace
