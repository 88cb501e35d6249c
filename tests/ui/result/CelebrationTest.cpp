// The ratings shown during play: the pour percentage with its digits and title, and the timing title of
// the opening, baking and placing windows.
#include "ResultFixture.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/CelebrationController.h"

#include <vector>

using engine::GameObject;
using engine::PreferenceStore;
using resulttest::ResultScene;

namespace
{
// Drives the rating prefab in a headless level scene and reads back the pictures it has chosen. A
// test calls Load first, then usually Create for a rating of its own, hands that rating a value
// and compares what Title, Digits and IsPerfectFxOn report. The driver test instead lets the game
// manager make the rating from a pour time. Thresholds, emitter times and the perfect effect
// belong to the game manager, so ratings in one loaded scene share them, while the level number
// and language are preferences written before Load.
class Celebration : public ResultScene
{
protected:
    // Needs a loaded scene, because the canvas is used without a check. Null comes back when the
    // prefab gives no object or the object has no controller.
    CelebrationController* Create()
    {
        GameObject* go =
            engine::Prefab::Instantiate("SpritePrefab/CelebrationText", Find("Canvas")->transform());
        return go ? go->GetComponent<CelebrationController>() : nullptr;
    }
    // Names come in child order, which is reading order: 98 gives the 9, the 8, then the percent
    // sign. Every child must carry an image with a sprite.
    static std::vector<std::string> Digits(const CelebrationController& c)
    {
        std::vector<std::string> out;
        for (engine::Transform* t : c.NumberParent->transform()->children())
            out.push_back(t->gameObject()->GetComponent<engine::Image>()->sprite->name);
        return out;
    }
    // Matches the sprite against the controller's own four, so it works in either language. Only
    // the sprite counts, not whether its object is active: a perfect pour hides the title and is
    // still recognised here.
    static std::string Title(const CelebrationController& c)
    {
        const auto& s = c.celebrateImg->sprite;
        return s == c.perfectImage ? "perfect"
               : s == c.greatImage ? "great"
               : s == c.goodImage  ? "good"
               : s == c.failImage  ? "oops"
                                   : "?";
    }
    bool IsPerfectFxOn() const { return gm()->perfectFx && gm()->perfectFx->activeSelf(); }
};

// The number shown is 185 minus the value, except that 85 and 86 both count as 100. So 87 shows 98
// and 94 shows 91, both great, while 95 shows 90 and drops to good. Below 85 the number passes
// 100, as 84 shows 101, and that is good as well.
TEST_F(Celebration, PourValueChoosesNumberTitleAndDigits)
{
    struct Case
    {
        int value;
        const char* title;
        std::vector<std::string> digits;
    };
    const std::string great = "SpritePrefab/great-number/", good = "SpritePrefab/good-number/";
    const Case cases[] = {
        {85, "perfect", {}},
        {86, "perfect", {}},
        {87, "great", {great + "9", great + "8", great + "percent"}},
        {94, "great", {great + "9", great + "1", great + "percent"}},
        {95, "good", {good + "9", good + "0", good + "percent"}},
        {84, "good", {good + "1", good + "0", good + "1", good + "percent"}},
        {70, "good", {good + "1", good + "1", good + "5", good + "percent"}},
        {100, "good", {good + "8", good + "5", good + "percent"}},
    };
    Load();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The rating is new for each row but the scene is shared: the effect that 86 switches on
        // must be off again after 87, with no frame stepped between them.
        CelebrationController* rating = Create();
        ASSERT_NE(rating, nullptr);
        rating->CreatPictureByValue(c.value);
        EXPECT_EQ(Title(*rating), c.title);
        EXPECT_EQ(Digits(*rating), c.digits);
        bool isPerfect = c.digits.empty();
        EXPECT_EQ(rating->celebrateImg->gameObject()->activeSelf(), !isPerfect)
            << "a perfect pour shows no title";
        EXPECT_EQ(IsPerfectFxOn(), isPerfect);
        EXPECT_EQ(CelebrationController::ShownPourNumber(c.value), isPerfect ? 100 : 185 - c.value);
    }
}

TEST_F(Celebration, PourRatingPopsUpAndHides)
{
    Load();
    CelebrationController* rating = Create();
    rating->CreatPictureByValue(90);
    EXPECT_FLOAT_EQ(rating->transform()->localScale().x, 0.3f);
    // The starting height may lie anywhere in this band, so the climb is measured from the height
    // read here.
    float y = rating->transform()->localPosition().y;
    EXPECT_GE(y, 150);
    EXPECT_LT(y, 250);
    Seconds(0.35f);
    EXPECT_NEAR(rating->transform()->localScale().x, 1.0f, 1e-4f);
    float rise = rating->transform()->localPosition().y - y;
    EXPECT_GE(rise, 50);
    EXPECT_LT(rise, 100);
    EXPECT_TRUE(rating->gameObject()->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(rating->gameObject()->activeSelf());
}

// Index 1 selects the 2.0 s entry, which makes a 2.0 s pour perfect. The digit counts include the
// percent sign: 3 means a two-digit number, and 4 means one past 99, which a pour of half the time
// gets.
TEST_F(Celebration, DriverRatesThePourAgainstTheTastesTime)
{
    struct Case
    {
        float pourTime;
        const char* title;
        size_t digits;
    };
    Load();
    Seconds(4.2f); // the HUD shows once the guest is in
    gm()->curEmitterIndex = 1;
    gm()->EmitterTimes = {1.0f, 2.0f, 1.0f};
    for (Case c :
         {Case{2.0f, "perfect", 0}, Case{2.05f, "great", 3}, Case{9.0f, "good", 3}, Case{1.0f, "good", 4}})
    {
        SCOPED_TRACE(c.pourTime);
        gm()->pourTime = c.pourTime;
        // The new rating is expected as the last child, so the old count is also its index. It is
        // read anew each round because earlier ratings may still be there.
        size_t before = gm()->tapPanel->transform()->childCount();
        gm()->CreatPictureByValue();
        ASSERT_EQ(gm()->tapPanel->transform()->childCount(), before + 1) << "made over the HUD";
        auto* rating = gm()->tapPanel->transform()
                           ->GetChild(static_cast<int>(before))
                           ->gameObject()
                           ->GetComponent<CelebrationController>();
        ASSERT_NE(rating, nullptr);
        EXPECT_EQ(Title(*rating), c.title);
        EXPECT_EQ(rating->NumberParent->transform()->childCount(), static_cast<int>(c.digits));
    }
    // A region without a pour time rates nothing rather than dividing by zero.
    gm()->EmitterTimes = {1.0f, 0.0f, 1.0f};
    size_t before = gm()->tapPanel->transform()->childCount();
    gm()->CreatPictureByValue();
    EXPECT_EQ(gm()->tapPanel->transform()->childCount(), before);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no pour time"));
}

TEST_F(Celebration, TimingTitleGradesTheWindow)
{
    struct Case
    {
        int level; // 1 popsicle, 6 taiyaki
        float value;
        const char* title;
    };
    const Case cases[] = {
        {1, 0.55f, "good"}, {1, 0.65f, "perfect"}, {1, 0.7f, "perfect"}, {1, 0.85f, "perfect"},
        {1, 0.9f, "good"},  {6, 0.55f, "good"},    {6, 0.65f, "oops"},   {6, 0.7f, "perfect"},
        {6, 0.9f, "oops"},  {6, 0.95f, "oops"},    {6, 0.4f, "oops"},
    };
    int loaded = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.level) + " at " + std::to_string(c.value));
        // Rows are grouped by level, so the scene is built only twice. The level is saved before
        // Load, because the level starts inside it.
        if (loaded != c.level)
        {
            engine.reset();
            PreferenceStore::OpenInMemory();
            PreferenceStore::SetInt(G::GAME_LEVEL, c.level);
            Load();
            loaded = c.level;
        }
        gm()->openMouldFrontGoodValue = 0.5f;
        gm()->openMouldPerfectValue = 0.65f;
        gm()->openMouldBackGoodValue = 0.85f;
        gm()->openMouldFailValue = 0.9f;
        // A rating kept from the row before could hold on to its title on the taiyaki level, so
        // each row gets its own.
        CelebrationController* rating = Create();
        rating->CreatCelebrationValueImage(c.value);
        EXPECT_EQ(Title(*rating), c.title);
        bool isPerfect = std::string(c.title) == "perfect";
        EXPECT_EQ(rating->celebrateImg->gameObject()->activeSelf(), !isPerfect);
        EXPECT_EQ(IsPerfectFxOn(), isPerfect);
    }
}

// One controller takes all three values. On a new rating 0.95 gives oops, but here it lies past
// the fail value 0.9 and leaves the title alone, while 0.55, between 0.5 and 0.65, changes it to
// good.
TEST_F(Celebration, ATaiyakiRatingIsNotReplacedByALateOne)
{
    PreferenceStore::SetInt(G::GAME_LEVEL, 6);
    Load();
    gm()->openMouldFrontGoodValue = 0.5f;
    gm()->openMouldPerfectValue = 0.65f;
    gm()->openMouldFailValue = 0.9f;
    CelebrationController* rating = Create();
    rating->CreatCelebrationValueImage(0.7f);
    ASSERT_EQ(Title(*rating), "perfect");
    rating->CreatCelebrationValueImage(0.95f);
    EXPECT_EQ(Title(*rating), "perfect") << "a burnt cake after the rating keeps the rating";
    rating->CreatCelebrationValueImage(0.55f);
    EXPECT_EQ(Title(*rating), "good") << "a value inside the window rates again";
}

TEST_F(Celebration, TitlePicturesFollowTheLanguage)
{
    for (const char* language : {"en", "cn"})
    {
        SCOPED_TRACE(language);
        engine.reset();
        PreferenceStore::OpenInMemory();
        PreferenceStore::SetString(G::LANG, language);
        Load();
        CelebrationController* rating = Create();
        EXPECT_EQ(rating->goodImage->name, std::string("UISprites/title_good_") + language);
        EXPECT_EQ(rating->greatImage->name, std::string("UISprites/title_great_") + language);
        EXPECT_EQ(rating->perfectImage->name, std::string("UISprites/title_perfect_") + language);
        EXPECT_EQ(rating->failImage->name, std::string("UISprites/title_oops_") + language);
        // The names alone would not tell a loaded picture from a placeholder bearing the same
        // name.
        EXPECT_FALSE(rating->goodImage->isPlaceholder);
    }
}
} // namespace
