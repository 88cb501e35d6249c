// The sundae's components on their own: the stir bar, the cup's contact rule, the stirring machine and the
// mixed sundae template.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "level/Layers.h"
#include "popsicle/SeasoningController.h"
#include "sundae/ChurnSliderController.h"
#include "sundae/McCupSetting.h"
#include "sundae/McFlurryShakeMachineController.h"
#include "sundae/SundaeStages.h"
#include "support/HeadlessGameTest.h"

using engine::GameObject;

namespace
{
// Runs the components without a level: the tests create bare objects, attach a component and call
// its methods directly, letting frames pass where the component needs them.
class SundaeComponents : public sweet::test::HeadlessGameTest
{
protected:
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        // The search paths are set before the engine is made, so resources can already be found
        // when it starts. The base class has to be set up before either.
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_GENERATED_DIR)});
        MakeEngine();
    }
};
} // namespace

TEST_F(SundaeComponents, TheStirBarsCupsFillAtThirdsAndTheLastOnlyPastFull)
{
    GameObject* bar = GameObject::Create("Bar");
    auto* slider = bar->AddComponent<ChurnSliderController>();
    // ShownIcons reports positions in this list. Entry 0 is the empty cup and entry i + 1 is the
    // full picture for cup i, so a completely filled bar reads 1, 2, 3.
    slider->drinkIcons = {"UISprites/DrinkEmpty", "UISprites/DrinkFull1", "UISprites/DrinkFull2",
                          "UISprites/DrinkFull3"};
    for (int i = 0; i < 3; ++i)
        slider->drinkImages.push_back(
            GameObject::Create("Drink" + std::to_string(i), bar->transform())->AddComponent<engine::Image>());
    slider->timeTiao = GameObject::Create("Fill", bar->transform())->AddComponent<engine::Image>();
    // The bar hides itself and empties its cups during its first frame, not when the component is
    // added.
    Frames(1);
    EXPECT_FALSE(bar->activeSelf()) << "hidden until the stirring starts";
    EXPECT_EQ(slider->ShownIcons(), (std::vector<int>{0, 0, 0}));
    EXPECT_FLOAT_EQ(slider->timeTiao->fillAmount(), 0);
    struct Step
    {
        float value;
        std::vector<int> icons;
    };
    // Stirring at 30 frames a second: the frame before the end shows two full cups, the last one the third.
    const Step steps[] = {{0.33f, {0, 0, 0}},     {0.34f, {1, 0, 0}},      {0.66f, {1, 0, 0}},
                          {0.67f, {1, 2, 0}},     {89.0f / 90, {1, 2, 0}}, {1.0f, {1, 2, 0}},
                          {91.0f / 90, {1, 2, 3}}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.value);
        slider->SetTimeValue(s.value);
        EXPECT_EQ(slider->ShownIcons(), s.icons);
        // The value may run past 1 to fill the last cup, but the bar itself stops at 1.
        EXPECT_FLOAT_EQ(slider->timeTiao->fillAmount(), std::min(s.value, 1.0f));
    }
    EXPECT_EQ(slider->drinkImages[2]->sprite->name, "UISprites/DrinkFull3");
}

TEST_F(SundaeComponents, TheCupLetsToppingsSettleByLayerOnASundaeAndByLandingOnACone)
{
    GameObject* cupObject = GameObject::Create("Cup");
    auto* cup = cupObject->AddComponent<McCupSetting>();
    int grainLayer = Layers::NameToLayer("McSeasoning");
    // A negative number means the layer name is unknown, which would make the layer cases below
    // meaningless.
    ASSERT_GE(grainLayer, 0);
    struct Case
    {
        bool isCone;
        int layer;
        bool isTrigger;
        bool hasController;
        bool isFreed; // trigger cleared and the body falling under its weight
    };
    // On a sundae a piece is freed if it is on the grain layer or its trigger flag is set; on a
    // cone the flag alone decides. The last case repeats the first without a controller, and then
    // the piece is left as it was.
    const Case cases[] = {
        {false, grainLayer, false, true, true},
        {false, grainLayer, true, true, true},
        {false, 0, true, true, true},
        {false, 0, false, true, false},
        {true, grainLayer, false, true, false},
        {true, grainLayer, true, true, true},
        {false, grainLayer, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "cone " << c.isCone << " layer " << c.layer << " trigger " << c.isTrigger);
        cup->isConeLevel = c.isCone;
        GameObject* piece = GameObject::Create("Piece");
        piece->layer = c.layer;
        auto* body = piece->AddComponent<engine::Rigidbody>();
        // The piece starts out held, without gravity and kinematic, so being freed has to change
        // both settings.
        body->useGravity = false;
        body->isKinematic = true;
        SeasoningController* s = c.hasController ? piece->AddComponent<SeasoningController>() : nullptr;
        if (s) s->isTrigger = c.isTrigger;
        // The contact is reported by hand, which tests the rule without depending on a collision
        // in the physics.
        cup->OnContact(piece);
        EXPECT_EQ(body->useGravity, c.isFreed);
        EXPECT_EQ(!body->isKinematic, c.isFreed);
        if (s)
        {
            // A freed piece loses its trigger flag, and one that stays held keeps the flag it came
            // with.
            EXPECT_EQ(s->isTrigger, c.isFreed ? false : c.isTrigger);
        }
    }
}

TEST_F(SundaeComponents, TheCupsCreamBodiesAndEffects)
{
    GameObject* cupObject = GameObject::Create("Cup");
    auto* cup = cupObject->AddComponent<McCupSetting>();
    // With a single entry, index 0 is the only valid cream body, so the call with 3 below is out
    // of range.
    cup->creamCups = {"McCupCream/glass1"};
    cup->OnInit(0);
    ASSERT_NE(cup->body, nullptr);
    EXPECT_EQ(cup->body->transform()->parent(), cupObject->transform());
    engine::Log::Clear();
    GameObject* before = cup->body;
    cup->OnInit(3);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "cream body 3"));
    // A bad index must log and leave the present body in place, rather than drop it and leave the
    // cup empty.
    EXPECT_EQ(cup->body, before);
    cup->PlayWaterDropFx(true); // a cup without a drop effect does nothing
    cup->HideBody();
    // Hiding deactivates the body without destroying it, so the pointer taken earlier can still be
    // used.
    EXPECT_FALSE(before->activeSelf());
}

TEST_F(SundaeComponents, TheStirringMachineShakesOnlyWhileItsAnimatorRuns)
{
    GameObject* m = GameObject::Create("Machine");
    GameObject::Create("Body", m->transform());
    GameObject::Create("Spindle", m->transform());
    auto* ani = m->AddComponent<engine::Animator>();
    ani->controllerPath = "Anim/ChurnMachine";
    // Awake is called by hand once the path is set, because the path is assigned after the
    // component was added.
    ani->Awake();
    auto* shaker = m->AddComponent<McFlurryShakeMachineController>();
    Frames(1);
    // The test never hands the animator over; the shaker finds it on its own object within the
    // first frame.
    ASSERT_EQ(shaker->ani, ani);
    shaker->SetDongdouAni(true);
    Frames(2);
    EXPECT_TRUE(ani->enabled());
    EXPECT_EQ(ani->CurrentStateName(), "DouDong");
    // Stopping works by disabling the animator. The isDouDong parameter stays true, so code that
    // reads it cannot tell whether the machine is shaking; enabled() can.
    shaker->SetDongdouAni(false);
    EXPECT_FALSE(ani->enabled());
    EXPECT_TRUE(ani->GetBool("isDouDong")) << "asked to shake either way, so it shakes the moment it runs";
}

TEST_F(SundaeComponents, EachMixedSundaeShowsOnlyItsOwnTopping)
{
    // Two sundaes in one run: the second must not carry the first one's topping.
    GameObject* first = SundaeStages::CreateMixedSundae("Seasoning2", nullptr);
    GameObject* second = SundaeStages::CreateMixedSundae("Seasoning5", nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Lists the active children of the sundae's first child, in child order. A wrong extra topping
    // therefore shows up as a second name instead of going unnoticed.
    auto shown = [](GameObject* mixed)
    {
        std::vector<std::string> names;
        for (engine::Transform* t : mixed->transform()->GetChild(0)->children())
            if (t->gameObject()->activeSelf()) names.push_back(t->gameObject()->name);
        return names;
    };
    EXPECT_EQ(shown(first), std::vector<std::string>{"Topping2"});
    EXPECT_EQ(shown(second), std::vector<std::string>{"Topping5"});
    engine::Log::Clear();
    // No topping matches this name, so the call logs an error and returns a sundae with all its
    // toppings hidden. Callers get an object and not null in this case.
    GameObject* none = SundaeStages::CreateMixedSundae("Seasoning9", nullptr);
    EXPECT_NE(none, nullptr) << "the sundae is still made";
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Seasoning9"));
    EXPECT_TRUE(shown(none).empty());
}
