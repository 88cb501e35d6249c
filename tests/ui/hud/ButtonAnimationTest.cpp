// The attention loop over a row of buttons: pop-in one after another, pulses in turn, a pause, and
// exactly one loop however often the row is switched off and on.
#include "ui/ButtonAnimation.h"

#include "engine/core/Transform.h"
#include "support/HeadlessGameTest.h"

#include <map>
#include <vector>

using engine::GameObject;
using engine::Log;
using engine::LogLevel;

namespace
{
constexpr float kStep = 0.005f;

class ButtonLoop : public sweet::test::HeadlessGameTest
{
protected:
    void Make(int items)
    {
        MakeEngine();
        row = GameObject::Create("Row");
        std::vector<engine::Transform*> list;
        for (int i = 0; i < items; ++i)
        {
            GameObject* item = GameObject::Create("Item" + std::to_string(i));
            item->transform()->SetParent(row->transform());
            list.push_back(item->transform());
        }
        row->SetActive(false);
        loop = row->AddComponent<ButtonAnimationController>();
        loop->subTransform = list;
    }
    /// Runs to `until` seconds, noting when each item's scale tops out near the pulse size.
    void RunTo(float until)
    {
        for (; now < until - kStep / 2; now += kStep)
        {
            engine->Step(kStep);
            for (size_t i = 0; i < loop->subTransform.size(); ++i)
            {
                float s = loop->subTransform[i]->localScale().x;
                // A peak: the scale turns down from near the pulse size.
                if (s < last[i] && rising[i] && last[i] > 1.15f) peaks[i].push_back(now);
                if (s != last[i]) rising[i] = s > last[i];
                last[i] = s;
            }
        }
    }
    /// The peaks of item i inside (from, to].
    std::vector<float> PeaksOf(size_t i, float from = 0, float to = 1e9f)
    {
        std::vector<float> out;
        for (float t : peaks[i])
            if (t > from && t <= to) out.push_back(t);
        return out;
    }
    static void ExpectTimes(const std::vector<float>& got, const std::vector<float>& want)
    {
        ASSERT_EQ(got.size(), want.size()) << "peaks: " << ::testing::PrintToString(got);
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(got[k], want[k], 0.02f) << "peak " << k;
    }

    GameObject* row = nullptr;
    ButtonAnimationController* loop = nullptr;
    float now = 0;
    std::map<size_t, std::vector<float>> peaks;
    std::map<size_t, float> last;
    std::map<size_t, bool> rising;
};

TEST_F(ButtonLoop, ThreeItemsPopInThenPulseInTurnAndComeRoundAfterTheInterval)
{
    Make(3);
    row->SetActive(true);
    EXPECT_EQ(loop->subTransform[2]->localScale().x, 0.0f);
    RunTo(5.3f);
    ExpectTimes(PeaksOf(0), {0.1f, 0.6f, 4.5f});
    ExpectTimes(PeaksOf(1), {0.2f, 0.9f, 4.8f});
    ExpectTimes(PeaksOf(2), {0.3f, 1.2f, 5.1f});
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(ButtonLoop, SwitchingOffAndOnAgainRunsOneLoop)
{
    Make(3);
    row->SetActive(true);
    RunTo(2.0f);
    row->SetActive(false);
    RunTo(2.5f);
    row->SetActive(true);
    RunTo(7.2f);
    // The new loop: intro from 2.5 s, pulses to 3.7 s, the next round 3 s later.
    ExpectTimes(PeaksOf(0, 2.5f), {2.6f, 3.1f, 7.0f});
    ExpectTimes(PeaksOf(2, 2.5f), {2.8f, 3.7f});
}

TEST_F(ButtonLoop, FewerThanThreeItemsAnimateWhatThereIsAndSaySo)
{
    Make(2);
    row->SetActive(true);
    RunTo(1.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "needs three items, has 2"));
    ExpectTimes(PeaksOf(0), {0.1f, 0.5f});
    ExpectTimes(PeaksOf(1), {0.2f, 0.8f});
}

TEST_F(ButtonLoop, ButtonControllerPutsItsButtonBackHidden)
{
    MakeEngine();
    GameObject* go = GameObject::Create("Btn");
    go->transform()->SetLocalPosition({3, 4, 0});
    auto* button = go->AddComponent<ButtonController>();
    engine->Step(kStep);
    go->transform()->SetLocalPosition({9, 9, 0});
    button->Test();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->localPosition().x, 3.0f);
    EXPECT_EQ(go->transform()->localPosition().y, 4.0f);
}
} // namespace
