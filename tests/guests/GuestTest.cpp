/*
 * Follows a guest's visit from the choice of template through arrival and expressions to eating,
 * using small templates and clips written to a temporary folder. The fixture fills in by hand the
 * singletons, preferences and scene objects that the guest code reads. Tests set the level, replay
 * flag, VIP id or dessert before they create the guest, because the creation depends on them. Time
 * moves in fixed frames through the engine, so durations are counted in frames and compared with
 * seconds. The search paths, resource cache and singletons are put back after each test.
 */
#include "guests/Guest.h"

#include "audio/AudioManager.h"
#include "data/G.h"
#include "desserts/GameScene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "guests/Guests.h"
#include "level/GameManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// Fifteen of these frames make half a second, which the frame counts in the tests below build on.
constexpr float kFrame = 1.0f / 30.0f;

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-3f)
{
    // Compares the length of the difference, not each axis on its own. Tests that need an exact
    // arrival pass a tighter eps of 1e-6.
    if ((a - b).Magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

/// A guest template with every anchor, a two-material body and three eating effects.
std::string GuestTemplate(const std::string& name, bool withDecoration)
{
    // Starts with a comma because it is appended after originRot inside the Guest component. The
    // BgFx child exists either way; without this text the guest just holds no reference to it.
    std::string decoration = withDecoration ? R"(, "bgFx": {"ref": "BgFx"})" : "";
    // The references are paths below the root. originRot is an unusual angle so that a later reset
    // to it can be told from a rotation of zero, and playOnAwake is off so that a playing effect
    // must have been started by the guest.
    return R"({"root": {"name": ")" + name + R"(", "components": [
        {"type": "Guest", "targetIconPos": {"ref": "Head/Icon"}, "popsiclePoint": {"ref": "Body/PopsiclePoint"},
         "snapperBakePoint": {"ref": "Body/SnapperBakePoint"}, "mcFlurryPoint": {"ref": "Body/McFlurryPoint"},
         "rightHandPos": {"ref": "Body/McFlurryPoint"}, "coneIceCreamPoint": {"ref": "Body/ConePoint"},
         "body": {"ref": "Body"}, "eatFoodFx": {"ref": "EatFoodFx"}, "originRot": [10, 20, 30])" +
           decoration + R"(},
        {"type": "Animator", "controller": "Anim/TestGuest"}],
      "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "materials": [{"_Color": "#FF0000"}, {}]}],
         "children": [{"name": "PopsiclePoint"}, {"name": "SnapperBakePoint"}, {"name": "McFlurryPoint"},
                      {"name": "ConePoint"}]},
        {"name": "Head", "children": [{"name": "Icon", "position": [0, 2, 0]}]},
        {"name": "EatFoodFx", "active": false, "children": [
            {"name": "Crumbs", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
            {"name": "Hearts", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
            {"name": "Stars", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
        {"name": "BgFx", "active": false}]}})";
}

/// The level scene's guest corner: a container with its counter marker and bubble, a camera, and a level
/// driver that only holds the level's fields (it never starts).
class GuestTest : public testing::Test
{
protected:
    // The temporary folder that serves as the sole resource search path during a test.
    fs::path root;
    std::vector<fs::path> savedPaths;
    // Created in SetUp and deleted in TearDown, so that its lifetime lies inside that of the
    // temporary resources.
    Engine* engine = nullptr;
    GameManager* gm = nullptr;
    Guests* guests = nullptr;
    GameObject* bubble = nullptr;
    Image* picture = nullptr;
    GameObject* vipFx = nullptr;
    GameObject* bottomPad = nullptr;
    // GameManager holds a plain pointer to this, so it has to outlive the engine's objects.
    // TearDown deletes the engine before the fixture's members go.
    LevelData level;

    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        Time::Reset();
        // A fixed seed makes random choices repeat from run to run. Tests that need a known
        // greeting seed again themselves.
        Random::InitState(11);
        PreferenceStore::OpenInMemory();
        // mkdtemp replaces the six X characters in this very string, so root may be taken from it
        // only after the call.
        std::string pattern = (fs::temp_directory_path() / "guest-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "Anim");
        fs::create_directories(root / "GuestPrefab/RewardGuest");
        savedPaths = Resources::SearchPaths();
        Resources::SetSearchPaths({root});
        // Without this, content cached by an earlier test could be served in place of the files
        // written below.
        Resources::ClearCache();
        // The clip lasts one second, so its normalised time and its time in seconds are the same
        // number. The tests below rely on that when they count frames to the two events.
        Write("Anim/TestEat", R"({"length": 1, "events": [{"time": 0.5, "function": "ShowEatFood"},
                                                        {"time": 0.9, "function": "ResetTargetFoodRot"}]})");
        // Walk, Wave and Conversation can be triggered from any state. No transition leads to the
        // eating states, so they have to be entered by name.
        Write("Anim/TestGuest", R"({"layers": [{"defaultState": "Idle", "states": [
            {"name": "Idle"}, {"name": "Walk"}, {"name": "Wave"}, {"name": "Conversation"},
            {"name": "EatPopsicleRightHand", "clip": "Anim/TestEat"},
            {"name": "EatMcFlurryRightHand", "clip": "Anim/TestEat"},
            {"name": "EatPopsicleHand", "clip": "Anim/TestEat"}],
            "transitions": [{"from": "Any", "to": "Walk", "trigger": "Walk"},
                            {"from": "Any", "to": "Wave", "trigger": "Wave"},
                            {"from": "Any", "to": "Conversation", "trigger": "Conversation"}]}]})");
        // Guest0 alone among the ordinary guests refers to a decoration.
        for (int i = 0; i < 3; ++i)
            Write("GuestPrefab/Guest" + std::to_string(i),
                  GuestTemplate("Guest" + std::to_string(i), i == 0));
        // The root is named Vip1 while the file is Guest1, so a test can tell this guest from the
        // ordinary Guest1.
        Write("GuestPrefab/RewardGuest/Guest1", GuestTemplate("Vip1", true));
        Write("GuestPrefab/RewardGuest/Guest2", GuestTemplate("Vip2", false));
        // The dessert pictures the bubble shows.
        for (const char* folder : {"SpritePrefab/TargetPopsicle", "SpritePrefab/TargetSnapperBake"})
        {
            fs::create_directories(root / folder);
            Texture2D(8, 8).SavePng(root / folder / "Icon7.png");
        }

        // Has to come before the first GameObject is created.
        engine = new Engine;
        GameObject* driver = GameObject::Create("GameManager");
        // Switched off before the component is added, so GameManager does not start a level. Its
        // instance and fields are therefore set by hand below.
        driver->SetActive(false);
        gm = driver->AddComponent<GameManager>();
        GameManager::instance = gm;
        level.targetIconName = "Icon7";
        gm->levelData = &level;
        vipFx = GameObject::Create("SpecialNpcFx");
        vipFx->SetActive(false);
        gm->specialNpcPopsicleFx = vipFx;

        // The staging's bottom pad and the sound, as far as the guest reaches them.
        GameObject* staging = GameObject::Create("GameScene");
        // Kept inactive for the same reason as the level driver, with the singleton and the bottom
        // pad assigned directly.
        staging->SetActive(false);
        GameScene::instance = staging->AddComponent<GameScene>();
        bottomPad = GameObject::Create("BottomPad");
        GameScene::instance->bottomPad = bottomPad;
        GameObject* sound = GameObject::Create("AudioManager");
        for (int i = 0; i < 4; ++i)
            sound->AddComponent<AudioSource>();
        auto* audio = sound->AddComponent<AudioManager>();
        // The pairs hold pointers to the manager's fields, so assigning through clip fills the
        // manager itself. The names are what the played-sound list is compared with later.
        for (auto [clip, name] :
             {std::pair{&audio->eat_popsicle, "eat_popsicle"}, {&audio->eat_taiyaki, "eat_taiyaki"}})
        {
            *clip = std::make_shared<AudioClip>();
            (*clip)->name = name;
        }
        AudioManager::ClearPlayed();

        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition({10, 5, -20});

        GameObject* box = GameObject::Create("Guests");
        // Placed away from the origin, so that mixing up local and world positions shows as a
        // wrong number.
        box->transform()->SetPosition({4, 0, 2});
        guests = box->AddComponent<Guests>();
        guests->guestPrefabs = {"GuestPrefab/Guest0", "GuestPrefab/Guest1", "GuestPrefab/Guest2"};
        guests->targetPos = GameObject::Create("TargetPos", box->transform())->transform();
        // In world space the counter marker starts at (4 - 3, 0, 2 + 1) = (1, 0, 3).
        guests->targetPos->SetLocalPosition({-3, 0, 1});
        bubble = GameObject::Create("GuestTargerIcon");
        guests->GuestTargerIcon = bubble->AddComponent<Image>();
        picture = GameObject::Create("Picture", bubble->transform())->AddComponent<Image>();
        bubble->SetActive(false);
    }
    void TearDown() override
    {
        // The singletons are cleared first, so nothing can reach a deleted object through them
        // while the engine goes or in the next test.
        GameManager::instance = nullptr;
        GameScene::instance = nullptr;
        delete engine;
        Resources::SetSearchPaths(savedPaths);
        Resources::ClearCache();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) const
    {
        // The stream is a temporary, so the file is flushed and closed when the statement ends.
        // The folder has to exist already, since a stream creates none and would fail without a
        // word.
        std::ofstream(root / (path + ".json")) << text;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
    /// Frames stepped until the condition holds (at most limit).
    int FramesUntil(const std::function<bool()>& condition, int limit = 300)
    {
        // The condition is tested before the first step, so one that already holds gives 0.
        // Running into the limit returns the limit and does not fail by itself; the caller's check
        // of the time has to catch it.
        int n = 0;
        while (!condition() && n < limit)
        {
            engine->Step(kFrame);
            ++n;
        }
        return n;
    }
    /// What the greeting coin will say next, without using it up.
    std::string NextGreeting(uint32_t seed)
    {
        // Draws once, then sets the same seed again so that the guest's own draw gives the same
        // answer. This works only while the greeting is the first random draw after the call, so
        // call it right before CreateGuest.
        Random::InitState(seed);
        std::string greeting = G::Guess(0.5f) ? "Conversation" : "Wave";
        Random::InitState(seed);
        return greeting;
    }
    static Vector2 FaceOffset(Guest* g) { return g->bodyRender->materials()[1]->mainTextureOffset(); }
};
} // namespace

TEST_F(GuestTest, ChoosesOrdinaryVipAndReplayedGuests)
{
    struct Case
    {
        int gameLevel, reset, savedGuestId, npcId;
        const char* path;
        int guestId;
    };
    // Marks a case in which no guest id is stored at all, unlike -4, which is stored as a bad
    // value.
    const int none = -100;
    // With three ordinary templates the first visits fit (level - 1) mod 3: level 4 gives 0 and
    // level 9 gives 2. A non-zero npcId leads to the VIP folder instead. On a VIP replay the
    // stored id picks the template, so the last row takes Guest2 although npcId is 1.
    const Case cases[] = {
        {1, 0, none, 0, "GuestPrefab/Guest0", 0},
        {2, 0, none, 0, "GuestPrefab/Guest1", 1},
        {4, 0, none, 0, "GuestPrefab/Guest0", 0}, // level N + 1 comes round to the first guest
        {9, 0, 1, 0, "GuestPrefab/Guest2", 2},    // the saved id only counts on a replay
        {9, 1, 1, 0, "GuestPrefab/Guest1", 1},
        {9, 1, 7, 0, "GuestPrefab/Guest2", 2},  // clamped to N - 1
        {9, 1, -4, 0, "GuestPrefab/Guest0", 0}, // a bad saved value still names a guest
        {9, 1, none, 0, "GuestPrefab/Guest0", 0},
        {5, 0, 1, 2, "GuestPrefab/RewardGuest/Guest2", 2},
        {5, 1, none, 2, "GuestPrefab/RewardGuest/Guest1", 1}, // a VIP replay reads "GuestId" with default 1
        {5, 1, 2, 1, "GuestPrefab/RewardGuest/Guest2", 2},
    };
    for (const Case& c : cases)
    {
        // Wipes what the previous case stored, including anything ChooseGuest wrote, so that an
        // absent id is really absent.
        PreferenceStore::DeleteAll();
        PreferenceStore::SetInt(G::GAME_LEVEL, c.gameLevel);
        PreferenceStore::SetInt(G::GAME_RESET, c.reset);
        if (c.savedGuestId != none) PreferenceStore::SetInt(G::GAME_GUEST_ID, c.savedGuestId);
        gm->globalLevelData.npcId = c.npcId;
        Guests::Choice choice = guests->ChooseGuest();
        SCOPED_TRACE(testing::Message() << "level " << c.gameLevel << " reset " << c.reset << " saved "
                                        << c.savedGuestId << " npc " << c.npcId);
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.guestId, c.guestId);
        // ChooseGuest also records whether this is a VIP level. Cases with and without a VIP
        // alternate, so a leftover 1 would show.
        EXPECT_EQ(PreferenceStore::GetInt(G::SPECIAL_NPC_LEVEL, 0), c.npcId != 0 ? 1 : 0);
    }
}

TEST_F(GuestTest, GuestKindsComeFromTheListOrFromTheTemplatesPresent)
{
    EXPECT_EQ(guests->GuestKindCount(), 3);
    // An empty list makes the count fall back on looking for template files.
    guests->guestPrefabs.clear();
    EXPECT_EQ(guests->GuestKindCount(), 3) << "Guest0 to Guest2 exist";
    // Guest1 and Guest2 are still there, yet the count becomes 0, because the search starts at
    // Guest0 and ends at the first gap.
    fs::remove(root / "GuestPrefab/Guest0.json");
    // The deleted template might otherwise still be found in the cache.
    Resources::ClearCache();
    EXPECT_EQ(guests->GuestKindCount(), 0);
    PreferenceStore::SetInt(G::GAME_LEVEL, 3);
    EXPECT_EQ(guests->CreateGuest(), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "No ordinary guest templates"));
}

TEST_F(GuestTest, CreatedGuestStartsHiddenByTheDoorAndTheContainerMovesToTheCounter)
{
    PreferenceStore::SetInt(G::GAME_LEVEL, 2);
    Guest* guest = guests->CreateGuest();
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->gameObject()->name, "Guest1");
    EXPECT_EQ(guest->transform()->parent(), guests->transform());
    EXPECT_EQ(guest->gs, guests);
    // The chosen id is stored at creation, which is what lets a replay bring back the same guest.
    EXPECT_EQ(PreferenceStore::GetInt(G::GAME_GUEST_ID, -1), 1);
    // A scale of zero hides the guest while its object stays active.
    EXPECT_EQ(guest->transform()->localScale(), Vector3::zero());
    // The door is at world (1, 0, 0) and the container still at (4, 0, 2), so the local place is
    // (1 - 4, 0, 0 - 2).
    EXPECT_TRUE(Near(guest->transform()->localPosition(), {-3, 0, -2}));
    EXPECT_TRUE(Near(guest->transform()->position(), {1, 0, 0}));
    EXPECT_EQ(guest->wantedItemId, "Icon7");
    ASSERT_NE(picture->sprite, nullptr);
    EXPECT_FALSE(picture->sprite->isPlaceholder);
    // Compares the sprite objects, which works because loading the same path again gives the same
    // sprite.
    EXPECT_EQ(picture->sprite, Sprite::LoadOrPlaceholder("SpritePrefab/TargetPopsicle/Icon7"));
    EXPECT_TRUE(Near(guest->targetPos, {-3, 0, 1}));
    EXPECT_EQ(guest->targetFoodPos, guest->popsiclePoint);
    EXPECT_TRUE(Near(guests->transform()->position(), {4, 0, 2})) << "the container glides, it does not jump";
    // Four frames, about 0.13 seconds, have to be enough for the whole glide.
    Frames(4);
    EXPECT_TRUE(Near(guests->transform()->position(), Guests::kContainerPlace));

    Log::Clear();
    PreferenceStore::SetInt(G::GAME_RESET, 1);
    gm->globalLevelData.npcId = 3; // no template for VIP guest 3
    // A replay takes the stored id, not npcId. Without this line the 1 stored by the first guest
    // would be used, and that VIP template exists.
    PreferenceStore::SetInt(G::GAME_GUEST_ID, 3);
    EXPECT_EQ(guests->CreateGuest(), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "GuestPrefab/RewardGuest/Guest3"));
}

TEST_F(GuestTest, FoodAnchorAndBubblePictureFollowTheLevelsDessert)
{
    struct Case
    {
        TargetFood food;
        const char* anchor;
        const char* picture;
    };
    // The last three desserts share one picture folder, and the last two also share an anchor.
    const Case cases[] = {
        {TargetFood::Popsicle, "PopsiclePoint", "SpritePrefab/TargetPopsicle/Icon7"},
        {TargetFood::SnapperBake, "SnapperBakePoint", "SpritePrefab/TargetSnapperBake/Icon7"},
        {TargetFood::McFlurry, "McFlurryPoint", "SpritePrefab/TargetSnapperBake/Icon7"},
        {TargetFood::ConeIceCream, "McFlurryPoint", "SpritePrefab/TargetSnapperBake/Icon7"}};
    for (const Case& c : cases)
    {
        // Set before the creation, because CreateGuest picks both the anchor and the picture.
        gm->curTargetFood = c.food;
        Guest* guest = guests->CreateGuest();
        ASSERT_NE(guest, nullptr);
        ASSERT_NE(guest->targetFoodPos, nullptr);
        EXPECT_EQ(guest->targetFoodPos->gameObject()->name, c.anchor);
        EXPECT_EQ(picture->sprite, Sprite::LoadOrPlaceholder(c.picture)) << c.picture;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(GuestTest, WalksInTurnsGreetsAndThinks)
{
    // VIP guest 1 is used because its template has a decoration, so both arrival effects can be
    // observed.
    gm->globalLevelData.npcId = 1;
    std::string greeting = NextGreeting(5);
    Guest* guest = guests->CreateGuest();
    ASSERT_NE(guest, nullptr);
    ASSERT_EQ(guest->gameObject()->name, "Vip1");
    Transform* t = guest->transform();
    EXPECT_TRUE(Near(t->localEulerAngles(), {0, 270, 0}));
    Frames(1);
    EXPECT_EQ(guest->anim->CurrentStateName(), "Walk");

    // Hidden for half a second, then shown at full size.
    int shown = 1 + FramesUntil([&] { return t->localScale() != Vector3::zero(); });
    EXPECT_NEAR(shown * kFrame, 0.5f, 1.5f * kFrame);
    EXPECT_TRUE(Near(t->localScale(), Vector3::one() * 8));

    // A straight walk from the door (local (1, 0, 0), the world start point) to the counter in 1.5 s.
    Vector3 door{1, 0, 0};
    // Twenty-two frames are about 0.73 seconds, close to half of the 1.5 second walk.
    Frames(22);
    Vector3 mid = t->localPosition();
    Vector3 along = (mid - door);
    // Distance covered over total distance. The whole way from (1, 0, 0) to (-3, 0, 1) is about
    // 4.12 long.
    float share = along.Magnitude() / (guest->targetPos - door).Magnitude();
    EXPECT_NEAR(share, 0.5f, 0.05f);
    // The cross product of two unit vectors is as long as the sine of the angle between them, so
    // zero means the guest has not left the straight line.
    EXPECT_NEAR(Vector3::Cross(along.Normalized(), (guest->targetPos - door).Normalized()).Magnitude(), 0,
                1e-4f);
    int walked = shown + 22 + FramesUntil([&] { return Near(t->localPosition(), guest->targetPos, 1e-6f); });
    // Half a second hidden plus 1.5 seconds of walking, counted from the creation. The tolerance
    // allows for steps being rounded to whole frames.
    EXPECT_NEAR(walked * kFrame, 2.0f, 2.5f * kFrame);
    EXPECT_FALSE(bubble->activeSelf());

    // Arrival: the greeting, the VIP effect, a half-second turn to face the counter, then the bubble.
    EXPECT_TRUE(vipFx->activeSelf());
    // The greeting's trigger needs one animator update before the state changes.
    Frames(1);
    EXPECT_EQ(guest->anim->CurrentStateName(), greeting);
    GameObject* decoration = t->Find("BgFx")->gameObject();
    EXPECT_FALSE(decoration->activeSelf());
    // The decoration appears when the turn is done, so it serves as the mark for the end of the
    // turn.
    int turned = FramesUntil([&] { return decoration->activeSelf(); });
    EXPECT_NEAR(turned * kFrame, 0.5f, 2.5f * kFrame);
    EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::identity()), 0.01f);
    EXPECT_FALSE(bubble->activeSelf());
    // Adds the frames of the turn, so the result is the time since arrival: half a second of
    // turning and another half until the bubble.
    int thought = turned + FramesUntil([&] { return bubble->activeSelf(); });
    EXPECT_NEAR(thought * kFrame, 1.0f, 2.5f * kFrame);
    for (const LogEntry& e : Log::Entries())
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST_F(GuestTest, ReplayStandsAtTheCounterAtOnceWithoutArrivalEffects)
{
    // The replay flag and the stored id have to be in place before the guest is created.
    // Everything up to the first Frames call is then expected at once, with no time passing.
    PreferenceStore::SetInt(G::GAME_RESET, 1);
    PreferenceStore::SetInt(G::GAME_GUEST_ID, 1);
    gm->globalLevelData.npcId = 1;
    std::string greeting = NextGreeting(9);
    Guest* guest = guests->CreateGuest();
    ASSERT_NE(guest, nullptr);
    Transform* t = guest->transform();
    EXPECT_TRUE(Near(t->localPosition(), guest->targetPos, 1e-6f));
    EXPECT_TRUE(Near(t->localScale(), Vector3::one() * 8));
    EXPECT_TRUE(Near(t->localEulerAngles(), Vector3::zero()));
    EXPECT_TRUE(Near(guests->transform()->position(), Guests::kContainerPlace)) << "no glide on a replay";
    EXPECT_TRUE(bubble->activeSelf());
    Frames(1);
    EXPECT_EQ(guest->anim->CurrentStateName(), greeting);
    // Two seconds is as long as a first visit takes to reach the counter, so an arrival that was
    // wrongly started would have shown the VIP effect by now.
    Frames(60);
    EXPECT_FALSE(vipFx->activeSelf());
    EXPECT_FALSE(t->Find("BgFx")->gameObject()->activeSelf());
    EXPECT_TRUE(Near(t->localPosition(), guest->targetPos, 1e-6f));
}

TEST_F(GuestTest, FacesMoveTheAtlasAndShockOrAngerKeepIt)
{
    Guest* guest = guests->CreateGuest();
    ASSERT_NE(guest, nullptr);
    ASSERT_NE(guest->bodyRender, nullptr);
    struct Case
    {
        Expression expression;
        Vector2 offset;
    };
    // The order matters, since all cases run on one guest. Shock and Angery have no place in the
    // atlas and keep the last one: Wink's at first, then Sad's after the second Sad. The unknown
    // value 9 keeps it too.
    const Case cases[] = {{Expression::Sad, {0.5f, 0.5f}},
                          {Expression::Idle, {0, 0.5f}},
                          {Expression::Happy, {0, 0}},
                          {Expression::Wink, {0.5f, 1}},
                          {Expression::Shock, {0.5f, 1}},
                          {Expression::Angery, {0.5f, 1}},
                          {Expression::Sad, {0.5f, 0.5f}},
                          {Expression::Angery, {0.5f, 0.5f}},
                          {static_cast<Expression>(9), {0.5f, 0.5f}}};
    for (const Case& c : cases)
    {
        guest->SetExpression(c.expression);
        EXPECT_EQ(FaceOffset(guest), c.offset) << static_cast<int>(c.expression);
    }
    EXPECT_EQ(guest->bodyRender->materials()[0]->mainTextureOffset(), Vector2(0, 0)) << "only the face moves";

    // A body without the face material is a content fault, logged once.
    guest->bodyRender->SetSharedMaterials({Material::Default()});
    Log::Clear();
    // Two failing calls in a row, to show that the second adds no further error.
    guest->SetExpression(Expression::Happy);
    guest->SetExpression(Expression::Idle);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(GuestTest, HoldsTheFoodPoseThenEatsWithItsEffects)
{
    struct Case
    {
        TargetFood food;
        const char* state;
        float time;
        const char* sound;
    };
    // The time is the fraction of the clip at which the pose is held. A null sound means that
    // eating plays none.
    const Case cases[] = {{TargetFood::Popsicle, "EatPopsicleRightHand", 0.2f, "eat_popsicle"},
                          {TargetFood::SnapperBake, "EatPopsicleHand", 0.1f, "eat_taiyaki"},
                          {TargetFood::McFlurry, "EatMcFlurryRightHand", 0.1f, nullptr},
                          {TargetFood::ConeIceCream, "EatMcFlurryRightHand", 0.1f, nullptr}};
    for (const Case& c : cases)
    {
        gm->curTargetFood = c.food;
        // A replay puts the guest at the counter at once, so no walk or turn interferes with the
        // poses.
        PreferenceStore::SetInt(G::GAME_RESET, 1);
        Guest* guest = guests->CreateGuest();
        ASSERT_NE(guest, nullptr);
        SCOPED_TRACE(c.state);
        Frames(1); // the greeting plays first
        guest->EatPopsiclePrepare();
        // Two thirds of a second pass while the clip position has to stay exactly at the holding
        // time, which proves that the animator is stopped.
        Frames(20);
        EXPECT_EQ(guest->anim->CurrentStateName(), c.state);
        EXPECT_FLOAT_EQ(guest->anim->speed, 0);
        EXPECT_NEAR(guest->anim->NormalizedTime(), c.time, 1e-5f);
        Transform* fx = guest->eatFoodFx;
        EXPECT_FALSE(fx->gameObject()->activeSelf());

        // Turned away from originRot, so the later reset makes a visible change.
        guest->targetFoodPos->SetLocalEulerAngles({0, 90, 0});
        // The pad is shared by all cases and was moved by the one before, so it goes back to zero
        // first.
        bottomPad->transform()->SetLocalPosition({0, 0, 0});
        bottomPad->transform()->SetLocalEulerAngles({0, 0, 0});
        AudioManager::ClearPlayed();
        guest->EatPopsicleStart();
        EXPECT_FLOAT_EQ(guest->anim->speed, 1);
        // Eating goes on from the held pose and does not restart the clip.
        EXPECT_NEAR(guest->anim->NormalizedTime(), c.time, 1e-5f);
        std::vector<std::string> sounds;
        for (const auto& played : AudioManager::PlayedClips())
            sounds.push_back(played.clip);
        EXPECT_EQ(sounds, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        // The clip's events show the eating effects half way and put the food straight near the end.
        Frames(16);
        // Sixteen frames are about 0.53 seconds. From 0.2 or 0.1 the clip has reached about 0.73
        // or 0.63, past the event at 0.5 but short of the one at 0.9.
        EXPECT_TRUE(fx->gameObject()->activeSelf());
        auto playing = [&](int i)
        { return fx->GetChild(i)->gameObject()->GetComponent<ParticleSystem>()->isPlaying(); };
        EXPECT_TRUE(playing(0));
        // The first effect plays in any case. Exactly one of the other two joins it, and since the
        // choice may fall on either, the test accepts both outcomes.
        EXPECT_NE(playing(1), playing(2)) << "one of the two second effects";
        EXPECT_FALSE(Near(guest->targetFoodPos->localEulerAngles(), {10, 20, 30}));
        // Twenty-eight frames in all, about 0.93 seconds, carry the clip past 0.9 from both
        // holding times and let the pad's half second run out.
        Frames(12);
        EXPECT_TRUE(Near(guest->targetFoodPos->localEulerAngles(), {10, 20, 30}));
        // The bottom pad swung up and forward in its half second.
        EXPECT_TRUE(Near(bottomPad->transform()->localPosition(), {0, 9.016f, -1.437f}));
        // Compared as an angle between rotations, because -90 degrees may be read back as 270.
        EXPECT_LT(Quaternion::Angle(bottomPad->transform()->localRotation(), Quaternion::Euler(-90, 0, 0)),
                  0.01f);
    }
}

TEST_F(GuestTest, GuestWithoutDecorationOrAnchorsArrivesWithoutError)
{
    // Replaces the full template with one that has no animator, body, anchors or effects. Level 2
    // then selects it.
    Write("GuestPrefab/Guest1", R"({"root": {"name": "Bare", "components": [{"type": "Guest"}]}})");
    Resources::ClearCache();
    PreferenceStore::SetInt(G::GAME_LEVEL, 2);
    Guest* guest = guests->CreateGuest();
    ASSERT_NE(guest, nullptr);
    // Four seconds cover the walk, the turn and the moment the bubble appears, so the whole
    // arrival runs with the parts absent.
    Frames(120);
    EXPECT_TRUE(Near(guest->transform()->localPosition(), guest->targetPos, 1e-6f));
    // Shock keeps the current face, so it needs no face material. The calls that follow have to
    // cope with the absent parts and log no error.
    guest->SetExpression(Expression::Shock);
    guest->EatPopsiclePrepare();
    guest->EatPopsicleStart();
    guest->ShowEatFood();
    guest->ResetTargetFoodRot();
    guest->PlayBgAni();
    Frames(5);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}
