// The price button of the scene-upgrade view in the level scene: its look by coins, play time and step,
// the paid copy beside the free look, and which presses buy a step.
#include "HudFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UpgradeBtnControl.h"

#include <string>
#include <vector>

using namespace hudtest;

namespace
{
class UpgradeBtn : public HudScene
{
protected:
    /// Level 2 waiting for its first tap with the given progress, and the upgrade view opened.
    void OpenAt(int coins, int step, float playedSeconds, const nlohmann::json& data = Shipped())
    {
        engine::PreferenceStore::SetString(G::NO_SHOW_UPGRADE_BTN, "show");
        engine::PreferenceStore::SetInt(G::GAME_COIN, coins);
        engine::PreferenceStore::SetInt(G::SCENE_UPGRADE, step);
        LoadAt(2, data);
        // Set on the driver: the driver of the previous load saves its own time as it goes.
        gm()->onlineTimer = playedSeconds;
        Seconds(4.2f);
        ASSERT_EQ(gm()->gp, GamePhase::StartOpenMould);
        gm()->BtnOnClickUpgradeScene();
        Seconds(0.6f); // the 0.5 s move, then the refresh's two frames
    }
    UpgradeBtnControl* control() const { return hud()->UpgradeCotrol->GetComponent<UpgradeBtnControl>(); }
    void Press() const { hud()->UpgradeCotrol->GetComponent<engine::Button>()->Click(); }
    /// The paid copies on the HUD, destroyed ones left out.
    std::vector<engine::GameObject*> PaidCopies() const
    {
        std::vector<engine::GameObject*> out;
        std::vector<engine::Transform*> stack{hud()->transform()};
        while (!stack.empty())
        {
            engine::Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->isDestroyed()) continue;
            if (t->gameObject()->name == UpgradeBtnControl::kPaidCopyName) out.push_back(t->gameObject());
            for (engine::Transform* c : t->children())
                stack.push_back(c);
        }
        return out;
    }
};
} // namespace

TEST_F(UpgradeBtn, TheLookFollowsCoinsPlayTimeAndStep)
{
    // Shipped steps: 2 costs 200, 7 (the last) costs 4000; a free step is due after 300 s of play. The
    // button stands at the step's spot, the free look 90 units left of it.
    auto spot = [](int step)
    {
        const nlohmann::json at = Shipped()["upgradeScene"][step - 1]["uiposition"];
        return engine::Vector2{at[0].get<float>(), at[1].get<float>()};
    };
    struct Case
    {
        const char* what;
        int coins, step;
        float played;
        std::string state, price;
        float dx;
    };
    const Case cases[] = {
        {"affordable", 200, 2, 0, "enable", "200", 0},
        {"one coin short", 199, 2, 0, "disable", "200", 0},
        {"short, but played long enough", 199, 2, 301, "free", "", -90},
        {"the last step, affordable", 4000, 7, 301, "enable", "4.00K", 0},
        {"the last step is never free", 0, 7, 301, "disable", "4.00K", 0},
        {"past the last step", 99999, 8, 301, "hidden", "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenAt(c.coins, c.step, c.played);
        EXPECT_EQ(control()->StateName(), c.state);
        EXPECT_EQ(control()->PriceText(), c.price);
        std::vector<engine::GameObject*> copies = PaidCopies();
        if (c.state == "hidden") continue;
        engine::Vector3 at = hud()->UpgradeCotrol->transform()->localPosition();
        EXPECT_FLOAT_EQ(at.x, spot(c.step).x + c.dx);
        EXPECT_FLOAT_EQ(at.y, spot(c.step).y);
        EXPECT_GT(hud()->UpgradeCotrol->transform()->localScale().x, 0.0f) << "it grows in";
        ASSERT_EQ(copies.size(), c.state == "free" ? 1u : 0u);
        if (copies.empty()) continue;
        // Beside the free look, 90 reference units to each side of the step's spot, the price greyed.
        auto* copy = copies[0]->GetComponent<UpgradeBtnControl>();
        EXPECT_EQ(copy->StateName(), "disable");
        EXPECT_EQ(copy->PriceText(), "200");
        EXPECT_FLOAT_EQ(copies[0]->transform()->localPosition().x, spot(c.step).x + 90);
        EXPECT_EQ(control()->bgImg->sprite ? control()->bgImg->sprite->name : "",
                  "UISprites/btn_upgrade_free_en");
    }
}

// A due free step asks for a refresh every frame until the look changes: one refresh answers, one paid
// copy stands, and none is left on the HUD after the view closes.
TEST_F(UpgradeBtn, AFreeStepFallingDueRefreshesOnceAndCancelTakesThePaidCopyAway)
{
    OpenAt(10, 2, 0);
    ASSERT_EQ(control()->StateName(), "disable");
    gm()->onlineTimer = 301;
    for (int frame = 0; frame < 30; ++frame)
    {
        Frames(1);
        EXPECT_LE(PaidCopies().size(), 1u) << "frame " << frame;
    }
    EXPECT_EQ(control()->StateName(), "free");
    EXPECT_EQ(PaidCopies().size(), 1u);
    EXPECT_TRUE(hud()->TipsImg->activeSelf()) << "the marker tells of the free step";

    gm()->BtnOnClickUpgradeCancel();
    Seconds(1.0f);
    EXPECT_EQ(gm()->gp, GamePhase::StartOpenMould);
    EXPECT_TRUE(PaidCopies().empty());
}

// One step per press the player saw: a press while the button shrinks after a purchase buys nothing.
TEST_F(UpgradeBtn, APressDuringTheShrinkBuysNothing)
{
    OpenAt(10000, 2, 0);
    Press();
    EXPECT_EQ(engine::PreferenceStore::GetInt(G::SCENE_UPGRADE), 3);
    EXPECT_EQ(engine::PreferenceStore::GetInt(G::GAME_COIN), 9800);
    Frames(2);
    Press();
    EXPECT_EQ(engine::PreferenceStore::GetInt(G::SCENE_UPGRADE), 3) << "step 3 was never shown";
    Seconds(0.5f);
    EXPECT_EQ(control()->StateName(), "enable");
    EXPECT_EQ(control()->PriceText(), "400");
    Press();
    EXPECT_EQ(engine::PreferenceStore::GetInt(G::SCENE_UPGRADE), 4);
    EXPECT_EQ(engine::PreferenceStore::GetInt(G::GAME_COIN), 9400);
}

// Content faults at the step to buy: no record (a save from a longer table) or no button position. The
// button hides with a logged error and nothing is bought.
TEST_F(UpgradeBtn, AStepWithoutRecordOrPositionIsNotOffered)
{
    struct Case
    {
        const char* what;
        int step;
        const char* logged;
    };
    for (const Case& c :
         {Case{"no record", 3, "step 3 has no record"}, Case{"one number", 2, "no button position"}})
    {
        SCOPED_TRACE(c.what);
        nlohmann::json data = Shipped();
        nlohmann::json kept = nlohmann::json::array();
        for (nlohmann::json s : data["upgradeScene"])
        {
            if (s["id"] == 3 && c.step == 3) continue;
            if (s["id"] == 2) s["uiposition"] = {10};
            kept.push_back(s);
        }
        data["upgradeScene"] = kept;
        engine::Log::Clear();
        OpenAt(10000, c.step, 0, data);
        EXPECT_EQ(control()->StateName(), "hidden");
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.logged));
        gm()->BtnOnClickUpgrade();
        EXPECT_EQ(engine::PreferenceStore::GetInt(G::GAME_COIN), 10000);
        EXPECT_EQ(engine::PreferenceStore::GetInt(G::SCENE_UPGRADE), c.step);
    }
}
