/*
 * Checks how scenes and prefabs are built from JSON and in what order objects come to life, start
 * and go away. The fixture writes two small scenes and a prefab to a temporary folder and points
 * Resources at it. A LifeProbe component, which the JSON creates by type name, appends its
 * life-cycle calls to one shared list, and the tests compare that list with the expected order.
 * Loading reads fields, resolves references and awakens; Start waits for the next Step, and
 * destruction and requested scene loads for the end of one.
 */
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneLoader.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace
{
constexpr float kFrame = 1.0f / 30.0f;

// Kept outside the probes because the loader creates them and some are destroyed before the list
// is read. It outlives a test, so SetUp has to clear it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class LifeProbe : public Component
{
public:
    float speed = 0;
    GameObject* partner = nullptr;
    LifeProbe* partnerProbe = nullptr;

    void Deserialize(ComponentReader& r) override
    {
        r.Read("speed", speed);
        // Both fields read the same key. The type of the target decides what is stored: the object
        // itself, or the LifeProbe on it.
        r.Ref("partner", partner);
        r.Ref("partner", partnerProbe);
    }
    void Awake() override { Events().push_back(name() + ".Awake"); }
    void OnEnable() override { Events().push_back(name() + ".OnEnable"); }
    void Start() override { Events().push_back(name() + ".Start"); }
    void OnDisable() override { Events().push_back(name() + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(name() + ".OnDestroy"); }
};
// Lets the "type" entries in the JSON below create this component.
REGISTER_COMPONENT(LifeProbe)

class SceneTest : public testing::Test
{
protected:
    // One folder per process: CTest runs the cases of this file side by side.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sweet_scene_test_" + std::to_string(getpid()));
    void SetUp() override
    {
        Events().clear();
        Log::Clear();
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "Things");
        // A refers to B/Inner, which comes later in the text, so the reference can be resolved
        // only once the scene's objects have been created.
        Write("scenes/First.json", R"({"objects": [
            {"name": "A", "position": [1, 2, 3], "components": [{"type": "LifeProbe", "speed": 2.5,
              "partner": {"ref": "B/Inner"}}]},
            {"name": "B", "children": [{"name": "Inner", "active": true,
              "components": [{"type": "LifeProbe"}]}]}]})");
        Write("scenes/Second.json", R"({"objects": [{"name": "C", "components": [{"type": "LifeProbe"}]}]})");
        // Here the reference is relative to the prefab's root: Lid is a child of Box.
        Write("Things/Box.json", R"({"root": {"name": "Box", "components": [{"type": "LifeProbe",
              "partner": {"ref": "Lid"}}], "children": [{"name": "Lid", "position": [0, 1, 0]}]}})");
        Resources::SetSearchPaths({dir});
        Resources::ClearCache();
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};
} // namespace

TEST_F(SceneTest, LoadReadsFieldsResolvesReferencesThenAwakens)
{
    Engine engine;
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    GameObject* a = engine.activeScene()->Find("A");
    ASSERT_NE(a, nullptr);
    auto* probe = a->GetComponent<LifeProbe>();
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->partner, engine.activeScene()->Find("B/Inner"));
    EXPECT_EQ(probe->partnerProbe, probe->partner->GetComponent<LifeProbe>());
    EXPECT_EQ(a->transform()->position(), (Vector3{1, 2, 3}));
    // Awake and OnEnable run as a pair for one object before the next object's turn, in the order
    // of the scene. No Start appears yet, because it waits for the first Step.
    EXPECT_EQ(Events(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "Inner.Awake", "Inner.OnEnable"}));
    engine.Step(kFrame);
    EXPECT_EQ(Events().back(), "Inner.Start");
}

TEST_F(SceneTest, LoadTakesEffectAfterTheFrameAndSurvivorsStay)
{
    Engine engine;
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<LifeProbe>();
    GameObject::KeepAcrossLoads(keeper);
    // Gets the pending Start calls out of the way, so the list cleared below records the scene
    // change alone.
    engine.Step(kFrame);
    Events().clear();

    engine.LoadScene("Second");
    EXPECT_EQ(engine.activeScene()->name(), "First") << "the load waits for the end of the frame";
    EXPECT_NE(GameObject::Find("A"), nullptr);
    engine.Step(kFrame);
    EXPECT_EQ(engine.activeScene()->name(), "Second");
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(GameObject::Find("C"), nullptr);
    // The old scene is taken down fully before the new one wakes. Keeper is missing from the list
    // since it is neither disabled nor enabled again, and C.Start is missing since it belongs to
    // the next frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"A.OnDisable", "A.OnDestroy", "Inner.OnDisable",
                                                  "Inner.OnDestroy", "C.Awake", "C.OnEnable"}));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrame)
{
    Engine engine;
    GameObject* go = GameObject::Create("Doomed");
    GameObject* child = GameObject::Create("Child", go->transform());
    child->AddComponent<LifeProbe>();
    GameObject::Destroy(go);
    // The child is hidden along with its destroyed parent, although both still count as objects of
    // the scene until the step ends.
    EXPECT_EQ(GameObject::Find("Child"), nullptr) << "a destroyed object is no longer found";
    EXPECT_EQ(engine.activeScene()->objectCount(), 2u);
    engine.Step(kFrame);
    EXPECT_EQ(engine.activeScene()->objectCount(), 0u);
    EXPECT_EQ(Events().back(), "Child.OnDestroy");
}

TEST_F(SceneTest, TemplateInstancesResolveReferencesInsideThemselves)
{
    Engine engine;
    GameObject* parent = GameObject::Create("Shelf");
    GameObject* one = Prefab::Instantiate("Things/Box", parent->transform());
    GameObject* two = Prefab::Instantiate("Things/Box", parent->transform());
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->GetComponent<LifeProbe>()->partner, one->transform()->Find("Lid")->gameObject());
    EXPECT_EQ(two->GetComponent<LifeProbe>()->partner, two->transform()->Find("Lid")->gameObject());
    // Copying a live object must also redirect its references: the copy's partner is its own Lid,
    // not the one inside the original.
    GameObject* copy = GameObject::Instantiate(one, parent->transform());
    EXPECT_EQ(copy->GetComponent<LifeProbe>()->partner, copy->transform()->Find("Lid")->gameObject());
    EXPECT_EQ(parent->transform()->childCount(), 3);
}

TEST_F(SceneTest, MissingContentIsLoggedNotFatal)
{
    Engine engine;
    // The unknown type comes first so that the test shows loading carries on to the next
    // component. In that one, speed has the wrong type and the reference has no target.
    Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"},
        {"type": "LifeProbe", "speed": "fast", "partner": {"ref": "Nowhere"}}]}]})");
    EXPECT_EQ(Prefab::Instantiate("Things/Missing"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Things/Missing"));
    // Faults inside a scene do not make the load fail; a scene that cannot be found does, as the
    // last check shows.
    ASSERT_TRUE(engine.LoadSceneNow("Broken"));
    auto* probe = engine.activeScene()->Find("X")->GetComponent<LifeProbe>();
    ASSERT_NE(probe, nullptr);
    // A value of the wrong type leaves the field at its default of 0, and an unresolved reference
    // leaves the pointer null.
    EXPECT_FLOAT_EQ(probe->speed, 0.0f);
    EXPECT_EQ(probe->partner, nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "NoSuchType"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Nowhere"));
    EXPECT_FALSE(engine.LoadSceneNow("NotThere"));
}
