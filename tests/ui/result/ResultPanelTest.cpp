// The result panel: the coins paid when it opens, the three bars and the third star, the stars lit one
// after another, the continue button, the coin shower and the reports of the result staging.
#include "ResultFixture.h"
#include "data/L.h"
#include "data/SavedProgress.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/FlyCoin.h"
#include "ui/ProgressController.h"
#include "ui/RewardLevelManage.h"

#include <vector>

using engine::GameObject;
using engine::PreferenceStore;
using nlohmann::json;
using resulttest::ResultScene;
using resulttest::ShippedData;

namespace
{
// Ends a level with a chosen score and checks what the result panel pays, shows and reports. The
// usual path is LoadLevel, Score, then OpenResult, in that order, since the level's start clears
// the score and the panel works from it on opening. Tests that run through several cases drop the
// engine and open a new in-memory store between them, so that coins and reward progress do not
// carry over. The helpers read bars and stars from the panel's children by position, and the
// animated parts are checked by stepping time.
class ResultPanel : public ResultScene
{
protected:
    /// Loads the level number with the saved score of a finished level.
    void LoadLevel(int level, const json& data = ShippedData())
    {
        // Saved before Load, whose first frame already starts the level.
        PreferenceStore::SetInt(G::GAME_LEVEL, level);
        Load(data);
    }
    // Must follow LoadLevel. The stars are those earned before the panel opens; the panel may add
    // a third on top. For cuiPi and skill, 0 is the best result, while for the other marks a
    // higher number is better.
    void Score(int stars, int model, int taste, float cuiPi, int glass = 0, int spoon = 0, int skill = 0)
    {
        // The level's start zeroes the score; the stages then raise it.
        PreferenceStore::SetInt(G::GAME_RESULT_STAR, stars);
        PreferenceStore::SetInt(G::GAME_RESULT_MODEL, model);
        PreferenceStore::SetInt(G::Game_RESULT_TASTE, taste);
        PreferenceStore::SetFloat(G::GAME_CUR_CUIPI_SCORE, cuiPi);
        PreferenceStore::SetInt(G::GAME_RESULT_GLASS, glass);
        PreferenceStore::SetInt(G::GAME_RESULT_SPOON, spoon);
        PreferenceStore::SetInt(G::GAME_CUI_SKILL, skill);
    }
    // Fills in child order: the mould or cup first, the tastes second, and the bar that decides
    // the third star last.
    std::vector<float> BarFills() const
    {
        std::vector<float> out;
        for (engine::Transform* t : result()->ProgressGroup->transform()->children())
            out.push_back(t->gameObject()->GetComponent<ProgressController>()->fillImage->fillAmount());
        return out;
    }
    std::vector<bool> BarStars() const
    {
        std::vector<bool> out;
        for (engine::Transform* t : result()->ProgressGroup->transform()->children())
            out.push_back(
                t->gameObject()->GetComponent<ProgressController>()->starImage->gameObject()->activeSelf());
        return out;
    }
    std::string Caption(int bar) const
    {
        return result()
            ->ProgressGroup->transform()
            ->GetChild(bar)
            ->gameObject()
            ->GetComponent<ProgressController>()
            ->decText->text;
    }
    // Part 0 of a slot is the star and part 1 its burst.
    bool StarShown(int slot, int part) const
    {
        return result()->starGroup->transform()->GetChild(slot)->GetChild(part)->gameObject()->activeSelf();
    }
    // Counts the coins directly under the canvas, hidden ones included, so it gives the number
    // made rather than the number in sight.
    int FlyingCoins() const
    {
        int n = 0;
        for (engine::Transform* t : Find("Canvas")->transform()->children())
            if (t->gameObject()->GetComponent<FlyCoin>()) ++n;
        return n;
    }
};

// Each star pays one draw, the sum is multiplied on a reward level, and the result is at least 1.
// Most ranges are one number wide, which fixes the draw: with {7, 8}, two saved stars and the
// third make 3 x 7 = 21, and one star on level 12 with its multiple of 3 makes 7 x 3 = 21. Two
// draws of -9 would give -18, so 1 is paid. Without a star the range is not used and the base is
// 10.
TEST_F(ResultPanel, PaysTheCoinsAsSoonAsItOpens)
{
    struct Case
    {
        const char* what;
        int level;
        int starsBefore;
        float cuiPi; // 0 earns the third star on a popsicle level
        std::vector<int> range;
        int coins;
    };
    const Case cases[] = {
        {"no star pays 10", 1, 0, 0.5f, {10, 21}, 10},
        {"no star on a reward level pays 10 times its multiple", 12, 0, 0.5f, {10, 21}, 30},
        {"three stars pay three draws of the range", 1, 2, 0.0f, {7, 8}, 21},
        {"stars on a reward level are multiplied too", 12, 1, 0.5f, {7, 8}, 21},
        {"a draw of nothing still pays 1", 1, 1, 0.5f, {0, 1}, 1},
        {"a negative range still pays 1", 1, 2, 0.5f, {-9, -8}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine.reset();
        PreferenceStore::OpenInMemory();
        PreferenceStore::SetInt(G::GAME_COIN, 500);
        json data = ShippedData();
        data["userControl"]["singleStarGetCoinRange"] = c.range;
        LoadLevel(c.level, data);
        Score(c.starsBefore, 1, 1, c.cuiPi);
        OpenResult();
        // Paid before a single frame of animation has run.
        EXPECT_EQ(result()->coinNum, c.coins);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_COIN), 500 + c.coins);
        EXPECT_EQ(result()->addCoinText->text, std::to_string(c.coins));
        // Level 12 is the reward level among these cases. Opening its result records the reward as
        // used, and an ordinary level must not even create the key.
        if (c.level == 12)
            EXPECT_EQ(PreferenceStore::GetInt(G::GAME_REWARDLEVEL_ID), 1);
        else
            EXPECT_FALSE(PreferenceStore::HasKey(G::GAME_REWARDLEVEL_ID));
    }
}

TEST_F(ResultPanel, StarPaymentsDrawFromTheRangeWithItsUpperEndLeftOut)
{
    json data = ShippedData();
    data["userControl"]["singleStarGetCoinRange"] = {10, 12};
    // One slot each for 10, 11 and the excluded 12, so that a wrong draw of 12 is counted and
    // reported below.
    std::vector<int> seen(3, 0);
    for (uint32_t seed = 1; seed <= 30; ++seed)
    {
        engine.reset();
        PreferenceStore::OpenInMemory();
        LoadLevel(1, data);
        // Seeded after the load, so that random numbers used while loading do not shift the draw.
        engine::Random::InitState(seed);
        Score(0, 1, 1, 0.0f); // the third star alone: one draw
        OpenResult();
        // These two must stop the test, because the number becomes an index into the three slots.
        ASSERT_GE(result()->coinNum, 10);
        ASSERT_LE(result()->coinNum, 12);
        ++seen[static_cast<size_t>(result()->coinNum - 10)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_EQ(seen[2], 0) << "12 is the range's excluded end";
}

// The first opening raises the saved stars from 2 to 3 and pays for them. OnInit is then called
// directly on the open panel, and neither the balance nor the stars may move.
TEST_F(ResultPanel, OpeningTwiceDoesNotPayTwice)
{
    LoadLevel(1);
    Score(2, 1, 1, 0.0f);
    OpenResult();
    int balance = PreferenceStore::GetInt(G::GAME_COIN);
    int stars = PreferenceStore::GetInt(G::GAME_RESULT_STAR);
    result()->OnInit();
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_COIN), balance);
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_STAR), stars) << "nor add the third star again";
}

TEST_F(ResultPanel, BarsThirdStarAndCaptions)
{
    json data = ShippedData();
    // A taiyaki recipe whose order lists six tastes: the taste bar still counts three.
    data["snapperBakeLevelDatas"][0]["tasteOrder"] = "1,2,3,4,5,6";
    struct Case
    {
        const char* what;
        int level;
        int model, taste, glass, spoon, skill;
        float cuiPi;
        std::vector<float> bars;
        std::vector<bool> marks;
        int thirdStar;
        const char* caption;
    };
    const Case cases[] = {
        {"popsicle, all right", 4, 1, 2, 0, 0, 0, 0.0f, {1, 1, 1}, {true, true, true}, 1, "ADEQUACY"},
        {"popsicle, late opening",
         4,
         1,
         1,
         0,
         0,
         0,
         0.25f,
         {1, 0.5f, 0.75f},
         {true, false, false},
         0,
         "ADEQUACY"},
        {"popsicle with a dip", 5, 0, 1, 0, 0, 0, 0.0f, {0, 1, 1}, {false, true, true}, 1, "DIP"},
        {"taiyaki divides the tastes by 3",
         6,
         1,
         1,
         0,
         0,
         0,
         0.0f,
         {1, 1.0f / 3, 1},
         {true, false, true},
         1,
         "COOKING"},
        {"sundae, cup right, decoration wrong",
         8,
         1,
         1,
         1,
         0,
         1,
         0.0f,
         {0.5f, 1, 0},
         {false, true, false},
         0,
         "SKILL"},
        {"sundae, both right", 8, 1, 1, 1, 1, 0, 0.5f, {1, 1, 1}, {true, true, true}, 1, "SKILL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine.reset();
        PreferenceStore::OpenInMemory();
        LoadLevel(c.level, data);
        Score(1, c.model, c.taste, c.cuiPi, c.glass, c.spoon, c.skill);
        OpenResult();
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_RESULT_STAR), 1 + c.thirdStar);
        EXPECT_EQ(BarStars(), c.marks);
        EXPECT_EQ(Caption(2), L::_(c.caption));
        // Taken right after opening and compared exactly half a second later, which shows that no
        // bar has moved.
        std::vector<float> start = BarFills();
        Seconds(0.5f);
        EXPECT_EQ(BarFills(), start) << "the bars wait half a second";
        // Brings the time to 2.1 s after opening, past the end of the fill.
        Seconds(1.6f);
        std::vector<float> fills = BarFills();
        // Stops the test before the loop indexes three fills.
        ASSERT_EQ(fills.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(fills[i], c.bars[i], 1e-4f) << "bar " << i;
    }
}

// The saved star and the third star light two slots. Each burst comes after its star, the second
// star comes only after the first burst, and the third slot stays dark throughout.
TEST_F(ResultPanel, StarsLightOneAfterAnotherAndTheButtonFollowsTheBars)
{
    LoadLevel(1);
    Score(1, 1, 1, 0.0f); // plus the third star: two
    OpenResult();
    EXPECT_FALSE(result()->continueBtn->gameObject()->activeSelf());
    EXPECT_FALSE(result()->resetBtn->gameObject()->activeSelf());
    EXPECT_FALSE(result()->startCoinPos->activeSelf());
    EXPECT_FALSE(StarShown(0, 0));
    Frames(1);
    EXPECT_TRUE(StarShown(0, 0));
    EXPECT_FALSE(StarShown(0, 1));
    Seconds(0.5f);
    EXPECT_TRUE(StarShown(0, 1)) << "the burst half a second after its star";
    Frames(1);
    EXPECT_TRUE(StarShown(1, 0));
    Seconds(1.0f);
    EXPECT_TRUE(StarShown(1, 1));
    EXPECT_FALSE(StarShown(2, 0));
    EXPECT_FALSE(StarShown(2, 1));

    // Bars end 2 s after opening; the button comes 0.2 s later.
    Seconds(0.35f); // 2.0 s in
    EXPECT_FALSE(result()->continueBtn->gameObject()->activeSelf());
    Seconds(0.3f);
    EXPECT_TRUE(result()->continueBtn->gameObject()->activeSelf());
    EXPECT_TRUE(result()->startCoinPos->activeSelf());
}

TEST_F(ResultPanel, TitleNamesTheLevelOrTheRewardLevel)
{
    LoadLevel(3);
    OpenResult();
    EXPECT_EQ(result()->resultLevelText->text, L::_("Level") + "3");
    // Level 12 is a reward level in the shipped data, so the title is the bare word without a
    // number. A new store keeps the progress of level 3 out of it.
    engine.reset();
    PreferenceStore::OpenInMemory();
    LoadLevel(12);
    OpenResult();
    EXPECT_EQ(result()->resultLevelText->text, L::_("REWARD"));
    EXPECT_EQ(result()->targetPopsicleIcon->sprite->name,
              "SpritePrefab/TargetPopsicle/" + gm()->levelData->targetIconName);
}

// The rows set stars against level: level 1 with three stars showers 10 coins, level 2 with none
// showers 15. The counts equal half of oneStarNum, twoStarNum and threeStarNum for levels 1, 2 and
// 7 upwards, except that a oneStarNum of 4 gives 5 coins rather than 2.
TEST_F(ResultPanel, CoinShowerFollowsTheLevelNumberNotTheStars)
{
    struct Case
    {
        int level, oneStarNum, stars, coins;
    };
    for (Case c :
         {Case{1, 20, 3, 10}, Case{1, 4, 3, 5}, Case{2, 20, 0, 15}, Case{7, 20, 1, 20}, Case{30, 20, 3, 20}})
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", oneStarNum " + std::to_string(c.oneStarNum));
        engine.reset();
        PreferenceStore::OpenInMemory();
        json data = ShippedData();
        data["userControl"]["oneStarNum"] = c.oneStarNum;
        data["userControl"]["twoStarNum"] = 30;
        data["userControl"]["threeStarNum"] = 40;
        LoadLevel(c.level, data);
        Score(c.stars, 1, 1, 0.5f);
        OpenResult();
        // Read after the panel has paid, so that a change from here on could only come from the
        // shower.
        int paid = PreferenceStore::GetInt(G::GAME_COIN);
        result()->SettingLevelReward();
        EXPECT_EQ(FlyingCoins(), c.coins);
        EXPECT_EQ(PreferenceStore::GetInt(G::GAME_COIN), paid) << "the shower pays nothing more";
    }
}

TEST_F(ResultPanel, ShowerCoinsFlyToTheCounterAndHide)
{
    LoadLevel(1);
    OpenResult();
    // Gives the panel time to show its continue button and the coins' starting point.
    Seconds(2.5f);
    result()->SettingLevelReward();
    std::vector<FlyCoin*> coins;
    for (engine::Transform* t : Find("Canvas")->transform()->children())
        if (auto* c = t->gameObject()->GetComponent<FlyCoin>()) coins.push_back(c);
    ASSERT_FALSE(coins.empty());
    // Coins aim 5 units to the left of the counter's position.
    engine::Vector3 target = result()->targetCoinPos->transform()->position() - engine::Vector3{5, 0, 0};
    engine::Vector3 start = result()->startCoinPos->transform()->position();
    for (FlyCoin* c : coins)
    {
        EXPECT_FLOAT_EQ(c->duration, 0.8f);
        // The start is scattered on each axis separately, so the coins fill a square around the
        // starting point and not a circle.
        EXPECT_LE(std::abs(c->startPos.x - start.x), c->range);
        EXPECT_LE(std::abs(c->startPos.y - start.y), c->range);
        EXPECT_EQ(c->targetPos, target);
    }
    // By now every coin has set off, and none has landed, since a flight takes 0.8 s. The latest
    // start at 0.4 s lands at 1.2 s, so the check at 1.5 s finds all of them done.
    Seconds(0.5f);
    int flying = 0;
    for (FlyCoin* c : coins)
        flying += c->isStart ? 1 : 0;
    EXPECT_EQ(flying, static_cast<int>(coins.size())) << "every coin appears within 0.4 s";
    Seconds(1.0f);
    // The pointers are still used after the flight, so a landed coin has to stay in the scene
    // hidden and not be destroyed.
    for (FlyCoin* c : coins)
        EXPECT_FALSE(c->gameObject()->activeSelf()) << "a coin hides once it has flown";
}

// The end lengths are about 707 and 671, so halfway along the curve the length is about 689. The
// straight midpoint (350, 500) has a length of only about 610, which puts the two points well over
// 5 apart.
TEST_F(ResultPanel, FlightBendsBetweenItsEnds)
{
    engine::Vector3 a{100, 700, 0}, b{600, 300, 0};
    for (auto [t, expected] : {std::pair{0.0f, a}, std::pair{1.0f, b}})
    {
        engine::Vector3 at = FlyCoin::Slerp(a, b, t);
        EXPECT_NEAR(at.x, expected.x, 1e-2f);
        EXPECT_NEAR(at.y, expected.y, 1e-2f);
    }
    engine::Vector3 mid = FlyCoin::Slerp(a, b, 0.5f);
    engine::Vector3 straight = (a + b) * 0.5f;
    EXPECT_NEAR(mid.Magnitude(), (a.Magnitude() + b.Magnitude()) * 0.5f, 1e-2f) << "the length goes linearly";
    EXPECT_GT(engine::Vector3::Distance(mid, straight), 5.0f) << "the path is not the straight line";
}

TEST_F(ResultPanel, StagingTheResultReportsTheLevelsProcess)
{
    LoadLevel(2);
    PreferenceStore::SetInt(G::UNLOCK_ORDER, 3);
    // The report gives whole seconds, so 5.2 s of play is expected as "5".
    Seconds(5.2f);
    // Drops what was reported up to here, leaving the staging's own report as the only one.
    SentReports::Clear();
    gm()->ResultPanelShow();
    EXPECT_TRUE(gm()->foodCamera->activeSelf());
    EXPECT_FALSE(gm()->emojiBox->activeSelf());
    const auto& reports = SentReports::All();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "process");
    json sent = json::parse(reports[0].json);
    EXPECT_EQ(sent, (json{{"level", "2"},
                          {"decorate", "3"},
                          {"time", "5"},
                          {"scene", "1"},
                          {"rank", "level,decorate,time,scene"}}));
    // The comparison of parsed objects ignores the order of entries, so the raw text is searched:
    // position 1 is right behind the opening brace. Sorted by name, "decorate" would come first.
    EXPECT_EQ(reports[0].json.find("\"level\""), 1u) << "entries in the order added";
    // Other events may be on the channel, so it is enough that one of them has this name.
    bool complete = false;
    for (const DesignEventChannel::Event& e : DesignEventChannel::Events())
        complete = complete || e.name == "um_g_game_complete";
    EXPECT_TRUE(complete);
}

TEST_F(ResultPanel, ARewardLevelIsOfferedOnce)
{
    json data = ShippedData();
    // Replaces the shipped list, so that level 3 has exactly one reward record to offer.
    data["rewardLevel"] =
        json::array({{{"id", 1}, {"rLevel", 3}, {"npcName", 1}, {"type", 0}, {"levelDatasId", 2}}});
    LoadLevel(3, data);
    ASSERT_NE(RewardLevelManage::_instance, nullptr);
    ASSERT_TRUE(RewardLevelManage::_instance->isRewardLevel);
    OpenResult();
    // Opening the result saves the record's id, and that id keeps the same record from being
    // offered again after the next load.
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_REWARDLEVEL_ID), 1);
    gm()->BtnOnClickNextLevel();
    NextLoad();
    EXPECT_EQ(SavedProgress::GameLevel(), 3) << "a reward level does not advance the level number";
    EXPECT_FALSE(RewardLevelManage::_instance->isRewardLevel);
    EXPECT_EQ(RewardLevelManage::_instance->rewardLevel, nullptr);

    // A second record of the same level number is the next one offered.
    data["rewardLevel"].push_back(
        {{"id", 2}, {"rLevel", 3}, {"npcName", 2}, {"type", 0}, {"levelDatasId", 2}, {"multiple", 5}});
    // The store is left open on purpose: level 3 and the used id 1 must survive the restart. Load
    // is called directly because the level number is already saved, and the record with id 2 is
    // then the one on offer.
    engine.reset();
    Load(data);
    ASSERT_TRUE(RewardLevelManage::_instance->isRewardLevel);
    EXPECT_EQ(RewardLevelManage::_instance->rewardLevel->id, 2);
}
} // namespace
