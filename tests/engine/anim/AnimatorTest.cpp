/*
 * Checks clip sampling, clip events, controller parsing, and playback through Animator and
 * Animation. The fixture writes small JSON clips and a controller into a temporary folder, points
 * Resources at it, and builds an object with one child, so the child's x position tells which clip
 * plays and how far it has run. Parser tests pass text straight to Parse and read the log.
 * Playback tests wake a component by hand, change triggers, bools or states, then step the engine
 * or call Advance before reading the pose, state name and recorded events. The log, resource cache
 * and search paths are shared across tests, so setup and teardown reset them.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// Frame counts in the tests convert to seconds through this step: 3 frames are 0.1 s, 18 are 0.6 s
// and 30 are 1 s. Changing it shifts the expectations that place a clip before or after an event
// or its end.
constexpr float kFrame = 1.0f / 30.0f;

/// Records the clip events its object receives; may switch the animator's state on one of them.
class EventProbe : public Component, public AnimationEventReceiver
{
public:
    std::vector<std::string> events;
    // Both are set before playback by a test that wants a switch; the other tests leave them alone
    // and only read the record.
    std::string playOn, playState;
    void OnAnimationEvent(std::string_view function) override
    {
        // The name is copied into a string because a string_view does not own its characters. It
        // is recorded before the possible Play call, so the event is noted even when handling it
        // leaves the clip.
        events.emplace_back(function);
        // Play runs while the animator is still delivering events, which is the re-entrant case
        // EventHandlerMaySwitchState needs. The object must carry an Animator whenever playOn
        // matches, since the result of GetComponent is used directly.
        if (function == playOn) GetComponent<Animator>()->Play(playState);
    }
};

/// Notes every state entry of every animator; "tag" tells its instances apart.
class EntryProbe : public StateMachineBehaviour
{
public:
    // One list serves all instances and outlives each test, so a test must clear it before
    // building its animator, or earlier entries would count too.
    static inline std::vector<std::string> entries;
    std::string tag;
    std::optional<std::string> Configure(const nlohmann::json& fields) override
    {
        // The type is checked first because json's value() throws when the key exists with a type
        // that does not convert. Returning a text refuses the fields, and with them the whole
        // controller; nullopt accepts them. A missing tag is allowed and gives an empty one.
        if (fields.contains("tag") && !fields["tag"].is_string()) return "tag must be a text";
        tag = fields.value("tag", "");
        return std::nullopt;
    }
    void OnStateEnter(Animator& animator, int layer) override
    {
        // An entry reads tag@layer:state, for example "rest@0:Idle". The state name is asked from
        // the animator rather than stored, so the record also proves that the new state was
        // already current when the behaviour ran.
        entries.push_back(tag + "@" + std::to_string(layer) + ":" + animator.CurrentStateName(layer));
    }
};
// Lets a controller's JSON create this behaviour through "type": "EntryProbe".
REGISTER_STATE_BEHAVIOUR(EntryProbe)

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-3f)
{
    // The tolerance applies to the length of the difference, not to each axis. A NaN in either
    // vector makes the comparison false and so fails the check.
    if ((a - b).Magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

/// A body with an arm; clips move the arm along x, so the arm's x tells the pose.
class AnimatorTest : public testing::Test
{
protected:
    fs::path root;
    std::vector<fs::path> savedPaths;
    // The fixture deletes only the engine; body and arm are plain pointers that it never deletes
    // itself.
    Engine* engine = nullptr;
    GameObject* body = nullptr;
    Transform* arm = nullptr;

    void SetUp() override
    {
        Log::SetEcho(false);
        Log::Clear();
        Time::Reset();
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, and it holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "anim-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "Anim");
        savedPaths = Resources::SearchPaths();
        // With the temporary folder as the sole search path, a name such as "Anim/Walk" can
        // resolve only to a file written by the running test. The cache is cleared as well,
        // because clips are kept by path and every test uses the same paths.
        Resources::SetSearchPaths({root});
        Resources::ClearCache();
        // Idle holds x = 0; Walk loops 0 -> 10 -> 0 over 1 s; Wave rises 0 -> 4 over 0.5 s with an event at
        // 0.25 s; Eat runs 0 -> 100 over 2 s with events at 1 and 1.5 s.
        Write("Anim/Idle",
              R"({"length": 1, "loop": true, "curves": [{"path": "Arm", "property": "localPosition",
            "keys": [{"time": 0, "value": [0, 0, 0]}]}]})");
        Write("Anim/Walk",
              R"({"length": 1, "loop": true, "curves": [{"path": "Arm", "property": "localPosition",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [10, 0, 0]},
                     {"time": 1, "value": [0, 0, 0]}]}]})");
        Write("Anim/Wave", R"({"length": 0.5, "curves": [{"path": "Arm", "property": "localPosition",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [4, 0, 0]}]}],
            "events": [{"time": 0.25, "function": "Halfway"}]})");
        // The two events are listed later-first on purpose: EventsFireOncePerPassInTimeOrder
        // expects First before Second, which file order alone would not give. The second curve
        // turns about z, so rotation sampling is covered too.
        Write("Anim/Eat", R"({"length": 2, "curves": [
            {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                                 {"time": 2, "value": [100, 0, 0]}]},
            {"path": "Arm", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                                    {"time": 2, "value": [0, 0, 90]}]}],
            "events": [{"time": 1.5, "function": "Second"}, {"time": 1, "function": "First"}]})");
        // Walk can be reached from any state, but Wave only from Walk, which lets a Wave trigger
        // wait in Idle. Wave returns to Idle by exit time without a trigger. Eat has no exit of
        // its own, so it stays current past its end, and Still has no clip.
        Write("Anim/Guest", R"({"layers": [{"name": "Base", "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "Anim/Idle"}, {"name": "Walk", "clip": "Anim/Walk"},
                       {"name": "Wave", "clip": "Anim/Wave"}, {"name": "Eat", "clip": "Anim/Eat"},
                       {"name": "Still"}],
            "transitions": [{"from": "Any", "to": "Walk", "trigger": "Walk"},
                            {"from": "Walk", "to": "Wave", "trigger": "Wave", "duration": 0.2},
                            {"from": "Wave", "to": "Idle", "exitTime": 1}]}]})");
        engine = new Engine;
        body = GameObject::Create("Body");
        arm = GameObject::Create("Arm", body->transform())->transform();
    }
    void TearDown() override
    {
        // The engine goes first, while the files and search paths it ran with are still in place.
        // Clearing the cache afterwards keeps this test's clips from being handed to the next user
        // of the same paths.
        delete engine;
        Resources::SetSearchPaths(savedPaths);
        Resources::ClearCache();
        fs::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) const
    {
        // Callers give the path without its extension, the same form Load takes. The temporary
        // stream closes at the end of the statement, so the file is complete before the next line
        // can load it.
        std::ofstream(root / (path + ".json")) << text;
    }
    Animator* MakeAnimator()
    {
        auto* a = body->AddComponent<Animator>();
        // The path must be set before Awake, which loads the controller and enters its default
        // state. The animator returned is therefore already in Idle before any frame has run.
        a->controllerPath = "Anim/Guest";
        a->Awake();
        return a;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
    float ArmX() const { return arm->localPosition().x; }
};
} // namespace

TEST_F(AnimatorTest, ClipsInterpolateLinearlyAndHoldOutsideTheirKeys)
{
    auto walk = AnimationClip::Load("Anim/Walk");
    auto wave = AnimationClip::Load("Anim/Wave");
    ASSERT_TRUE(walk && wave);
    struct Case
    {
        const AnimationClip* clip;
        float stateTime, x;
    };
    // Walk rises to 10 at 0.5 s and falls back, so 0.25 and 0.75 both give 5. The time -0.25 must
    // wrap to 0.75; a plain remainder would leave it negative, before the first key, and give 0.
    // Wave at 0.125 s is a quarter of the way to 4, hence 1.
    const Case cases[] = {
        {walk.get(), 0.25f, 5},  {walk.get(), 0.75f, 5},  {walk.get(), 1.25f, 5}, // looping wraps
        {walk.get(), -0.25f, 5}, {wave.get(), 0.125f, 1}, {wave.get(), 3.0f, 4},  // one-shot holds its end
        {wave.get(), -1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.clip->Sample(0, c.clip->ClipTime(c.stateTime)).vector.x, c.x, 1e-4f)
            << c.clip->name << " at " << c.stateTime;
    auto eat = AnimationClip::Load("Anim/Eat");
    // Curve 1 holds the Euler angles, which are read from the sample's rotation instead of its
    // vector. At 1 s of 2 the z angle is 45 degrees, so the right vector turns to (0.707, 0.707,
    // 0).
    Vector3 up = eat->Sample(1, 1.0f).rotation * Vector3::right();
    EXPECT_TRUE(Near(up, Vector3(std::sqrt(0.5f), std::sqrt(0.5f), 0))) << "45 degrees about z halfway";
    EXPECT_EQ(AnimationClip::Load("Anim/Walk"), walk) << "loaded once per path";
}

TEST_F(AnimatorTest, ClipFieldFaultsAreLoggedOnceWithTheirPlaceAndTheRestPlays)
{
    // Each text has one fault: one error names the file, the object path and the field, and the clip is
    // kept with the field's default, or without the one curve, key or event the fault is in.
    struct Case
    {
        const char* text;
        const char* where; // the object path in the message ("" for the clip itself)
        const char* field;
        float length;
        bool loop;
        size_t curves, keys, events;
    };
    const char* good = R"({"time": 0, "value": [1, 2, 3]})";
    // The faulty key comes first and the good one second, so the message must name keys[0] while
    // exactly one key survives.
    auto withKey = [&](const std::string& bad) {
        return R"({"curves": [{"path": "Arm", "property": "localScale", "keys": [)" + bad + ", " + good +
               "]}]}";
    };
    // These texts need named strings because the table stores only their c_str() pointers, which
    // must stay valid through the loop.
    const std::string badTime = withKey(R"({"time": -1, "value": [0, 0, 0]})");
    const std::string hugeTime = withKey(R"({"time": 1e39, "value": [0, 0, 0]})");
    const std::string shortValue = withKey(R"({"time": 0.5, "value": [0, 0]})");
    const std::string textValue = withKey(R"({"time": 0.5, "value": "up"})");
    const std::string noTime = withKey(R"({"value": [0, 0, 0]})");
    // The last five columns are what must remain after the fault. A bad path keeps its curve with
    // the default path, giving 1 curve and 1 key, whereas an unknown property or an empty key list
    // drops the whole curve. In the first events row the faulty event goes and "Go" stays, so 1
    // event is left.
    const Case cases[] = {
        {R"({"length": 0})", "", "length", 1, false, 0, 0, 0},
        {R"({"length": "2"})", "", "length", 1, false, 0, 0, 0},
        {R"({"length": 1e39, "loop": true})", "", "length", 1, true, 0, 0, 0}, // beyond a float
        {R"({"length": 2, "loop": "yes"})", "", "loop", 2, false, 0, 0, 0},
        {R"({"curves": {"path": "Arm"}})", "", "curves", 1, false, 0, 0, 0},
        {R"({"curves": [{"path": "Arm", "property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
         "curves[0]", "property", 1, false, 0, 0, 0},
        {R"({"curves": [{"path": "Arm", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})", "curves[0]",
         "property", 1, false, 0, 0, 0},
        {R"({"curves": [{"path": "Arm", "property": "localScale", "keys": []}]})", "curves[0]", "keys", 1,
         false, 0, 0, 0},
        {R"({"curves": [{"path": 3, "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})",
         "curves[0]", "path", 1, false, 1, 1, 0},
        {badTime.c_str(), "curves[0].keys[0]", "time", 1, false, 1, 1, 0},
        {hugeTime.c_str(), "curves[0].keys[0]", "time", 1, false, 1, 1, 0},
        {noTime.c_str(), "curves[0].keys[0]", "time", 1, false, 1, 1, 0},
        {shortValue.c_str(), "curves[0].keys[0]", "value", 1, false, 1, 1, 0},
        {textValue.c_str(), "curves[0].keys[0]", "value", 1, false, 1, 1, 0},
        {R"({"events": [{"time": 0.1}, {"time": 0.2, "function": "Go"}]})", "events[0]", "function", 1, false,
         0, 0, 1},
        {R"({"events": [{"time": "soon", "function": "Go"}]})", "events[0]", "time", 1, false, 0, 0, 0},
        {R"({"events": [{"time": 0.1, "function": ""}]})", "events[0]", "function", 1, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Clearing per text makes the count of one error belong to this case alone.
        Log::Clear();
        auto clip = AnimationClip::Parse(c.text, "Anim/Bad");
        ASSERT_NE(clip, nullptr) << c.text;
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << c.text;
        // Builds, for example, Anim/Bad at curves[0], field "path", or Anim/Bad, field "length"
        // when the fault is in the clip itself and the object path is empty.
        std::string place = std::string("Anim/Bad") + (*c.where ? std::string(" at ") + c.where : "") +
                            ", field \"" + c.field + "\"";
        EXPECT_TRUE(Log::Contains(LogLevel::Error, place)) << c.text << "\nexpected " << place;
        EXPECT_EQ(clip->length, c.length) << c.text;
        EXPECT_EQ(clip->loop, c.loop) << c.text;
        ASSERT_EQ(clip->curves.size(), c.curves) << c.text;
        if (c.curves)
        {
            EXPECT_EQ(clip->curves[0].keys.size(), c.keys) << c.text;
        }
        EXPECT_EQ(clip->events.size(), c.events) << c.text;
    }
    // The key that survives is the good one, and the clip samples it.
    auto kept = AnimationClip::Parse(badTime, "Anim/Bad");
    // The surviving key sits at 0 s, so sampling at 0.5 s holds its value. Had the key at -1 s
    // been kept, or its time replaced by a default, there would be a second key and the curve
    // count above would differ.
    EXPECT_TRUE(Near(kept->Sample(0, 0.5f).vector, Vector3(1, 2, 3)));
    // Texts that are no clip at all are refused.
    for (const char* text : {R"([1, 2])", R"({"length": 1,)"})
    {
        Log::Clear();
        EXPECT_EQ(AnimationClip::Parse(text, "Anim/Bad"), nullptr) << text;
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Anim/Bad")) << text;
    }
    Log::Clear();
    EXPECT_EQ(AnimationClip::Load("Anim/Missing"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Anim/Missing"));
}

TEST_F(AnimatorTest, ControllersWithBrokenStructureAreRefusedAndBadNumbersKeepTheirDefaults)
{
    // A state machine with a missing or guessed name would run the wrong states: refused, one error.
    const char* refused[] = {
        R"({"layers": []})",
        R"({"layers": [{"states": []}]})",
        R"({"layers": [{"defaultState": "Nope", "states": [{"name": "A"}]}]})",
        R"({"layers": [{"defaultState": 4, "states": [{"name": "A"}]}]})",
        R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
        R"({"layers": [{"states": [{"name": ""}]}]})",
        R"({"layers": [{"states": [{"clip": "Anim/Idle"}]}]})",
        R"({"layers": [{"states": [7]}]})",
        R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "t"}]}]})",
        R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A", "trigger": "t"}]}]})",
        R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": ["A"], "trigger": "t"}]}]})",
        R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
        R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "b"}]}]}]})",
        R"({"parameters": [{"name": "b", "type": "float"}], "layers": [{"states": [{"name": "A"}]}]})",
        R"({"parameters": [{"name": "b"}, {"name": "b"}], "layers": [{"states": [{"name": "A"}]}]})",
        R"({"parameters": [{"type": "bool"}], "layers": [{"states": [{"name": "A"}]}]})",
    };
    for (const char* text : refused)
    {
        Log::Clear();
        EXPECT_EQ(AnimatorController::Parse(text, "Anim/BadController"), nullptr) << text;
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Anim/BadController")) << text;
    }
    // A number or flag of the wrong type or out of its range: one error naming its place, default kept.
    struct Case
    {
        const char* text;
        const char* place;
        float speed, exitTime, duration;
        bool parameterDefault, conditionValue;
    };
    // The expected numbers are the same in every row because they are the defaults: speed 1, exit
    // time -1, duration 0, parameter false, condition true. For instance, a duration of -1 is
    // rejected and reads back as 0, and "is": 1 is not taken for a bool.
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "A", "speed": "fast"}]}]})",
         "layers[0].states[0], field \"speed\"", 1, -1, 0, false, true},
        {R"({"layers": [{"states": [{"name": "A", "speed": 1e39}]}]})",
         "layers[0].states[0], field \"speed\"", 1, -1, 0, false, true},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "trigger": "t", "duration": -1}]}]})",
         "layers[0].transitions[0], field \"duration\"", 1, -1, 0, false, true},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "trigger": "t", "exitTime": 1e39}]}]})",
         "layers[0].transitions[0], field \"exitTime\"", 1, -1, 0, false, true},
        {R"({"parameters": [{"name": "b"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"bool": "b", "is": 1}]}]}]})",
         "layers[0].transitions[0].conditions[0], field \"is\"", 1, -1, 0, false, true},
        {R"({"parameters": [{"name": "b", "default": "on"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "trigger": "t"}]}]})",
         "parameters[0], field \"default\"", 1, -1, 0, false, true},
    };
    for (const Case& c : cases)
    {
        Log::Clear();
        auto controller = AnimatorController::Parse(c.text, "Anim/BadController");
        ASSERT_NE(controller, nullptr) << c.text;
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, std::string("Anim/BadController at ") + c.place))
            << c.text;
        const auto& layer = controller->layers.at(0);
        EXPECT_EQ(layer.states.at(0).speed, c.speed) << c.text;
        // Some texts declare no transitions, conditions or parameters, so each check runs only
        // where there is an element to index.
        if (!layer.transitions.empty())
        {
            EXPECT_EQ(layer.transitions[0].exitTime, c.exitTime) << c.text;
            EXPECT_EQ(layer.transitions[0].duration, c.duration) << c.text;
            if (!layer.transitions[0].conditions.empty())
            {
                EXPECT_EQ(layer.transitions[0].conditions[0].value, c.conditionValue) << c.text;
            }
        }
        if (!controller->parameters.empty())
        {
            EXPECT_EQ(controller->parameters[0].defaultValue, c.parameterDefault) << c.text;
        }
    }
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrder)
{
    auto eat = AnimationClip::Load("Anim/Eat");
    auto names = [](const std::vector<const AnimationClip::Event*>& events)
    {
        std::vector<std::string> out;
        out.reserve(events.size());
        for (auto* e : events)
            out.push_back(e->function);
        return out;
    };
    using V = std::vector<std::string>;
    // The last argument says whether an event exactly at the start counts. Excluding it keeps two
    // adjoining spans from both reporting the same event. The extra parentheses around V{...} stop
    // the macro from splitting its arguments at the comma.
    EXPECT_EQ(names(eat->EventsBetween(0, 2, false)), (V{"First", "Second"}));
    EXPECT_EQ(names(eat->EventsBetween(1, 1.4f, false)), V{});
    EXPECT_EQ(names(eat->EventsBetween(1, 1.4f, true)), V{"First"});
    EXPECT_EQ(names(eat->EventsBetween(1.5f, 9, false)), V{}) << "a one-shot clip does not come round again";
    Write("Anim/Loop", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "function": "Tick"}]})");
    auto loop = AnimationClip::Load("Anim/Loop");
    // Times here run on past the loop length: the event at 0.5 s comes round at 1.5 s, inside 0.9
    // to 1.6. The next span covers 0.5, 1.5 and 2.5, hence three ticks.
    EXPECT_EQ(names(loop->EventsBetween(0.9f, 1.6f, false)), V{"Tick"});
    EXPECT_EQ(names(loop->EventsBetween(0.4f, 2.6f, false)), (V{"Tick", "Tick", "Tick"}));
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndStayUntilUsed)
{
    Animator* a = MakeAnimator();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Wave"); // no way from Idle to Wave: it waits
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->IsTriggerSet("Wave"));
    a->SetTrigger("Walk");
    Frames(1);
    // Walk took Walk at once, and the waiting Wave took Walk -> Wave on the next frame.
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    Frames(1);
    // The state name changes as soon as the transition is taken, even though the 0.2 s fade has
    // only begun.
    EXPECT_EQ(a->CurrentStateName(), "Wave");
    EXPECT_FALSE(a->IsTriggerSet("Wave"));
    EXPECT_FALSE(a->IsTriggerSet("Walk"));
    // Wave leaves for Idle on its own once it has played through.
    Frames(14);
    EXPECT_EQ(a->CurrentStateName(), "Wave");
    // The 14 frames so far are 0.467 s, short of the 0.5 s clip; two more make 0.533 s, past its
    // end, so the exit time of 1 is met.
    Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Wave");
    a->ResetTrigger("Wave");
    a->SetTrigger("Walk");
    // Two frames are needed to prove the reset: a Wave trigger still set would have taken Walk to
    // Wave on the second one, as it did above.
    Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, BoolParametersGateTransitionsBothWays)
{
    // Idle -> Walk while "isWalking" holds (with or without a trigger), back when it clears.
    Write("Anim/Bools",
          R"({"parameters": [{"name": "isWalking", "type": "bool"}, {"name": "isTired", "default": true}],
        "layers": [{"defaultState": "Idle", "states": [{"name": "Idle", "clip": "Anim/Idle"},
                   {"name": "Walk", "clip": "Anim/Walk"}, {"name": "Wave", "clip": "Anim/Wave"}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"bool": "isWalking"}]},
                        {"from": "Walk", "to": "Idle", "conditions": [{"bool": "isWalking", "is": false}]},
                        {"from": "Walk", "to": "Wave", "trigger": "Wave",
                         "conditions": [{"bool": "isTired", "is": false}]}]}]})");
    auto* a = body->AddComponent<Animator>();
    a->controllerPath = "Anim/Bools";
    a->Awake();
    ASSERT_NE(a->controller(), nullptr);
    EXPECT_FALSE(a->GetBool("isWalking"));
    EXPECT_TRUE(a->GetBool("isTired"));
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetBool("isWalking", true);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    // The trigger waits while its condition fails, and is taken once the condition holds.
    a->SetTrigger("Wave");
    Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    EXPECT_TRUE(a->IsTriggerSet("Wave"));
    a->SetBool("isWalking", false);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // The Wave trigger set earlier is still waiting. Of the two frames that follow, the first
    // takes Idle to Walk and the second Walk to Wave, now that isTired is false.
    a->SetBool("isTired", false);
    a->SetBool("isWalking", true);
    Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Wave");
    Log::Clear();
    // Setting an undeclared name logs an error and must not create the parameter, so reading it
    // back gives false.
    a->SetBool("isRunning", true);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "isRunning"));
    EXPECT_FALSE(a->GetBool("isRunning"));
}

TEST_F(AnimatorTest, PlayFromANormalisedTimeWithSpeedZeroHoldsThePose)
{
    Animator* a = MakeAnimator();
    auto* probe = body->AddComponent<EventProbe>();
    // The start is a fraction of the clip: 0.2 of 2 s is 0.4 s, where the arm is at 20. Play
    // applies the pose itself, so no frame is needed before reading it.
    a->Play("Eat", 0, 0.2f);
    a->speed = 0;
    EXPECT_NEAR(ArmX(), 20, 1e-3f) << "the pose shows at once";
    Frames(30);
    EXPECT_EQ(a->CurrentStateName(), "Eat");
    EXPECT_NEAR(a->NormalizedTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(ArmX(), 20, 1e-3f);
    EXPECT_TRUE(probe->events.empty());
    a->speed = 1;
    a->Play("Eat", 0, 0.2f);
    Frames(18); // 0.4 s + 0.6 s: past the first event
    EXPECT_EQ(probe->events, std::vector<std::string>{"First"});
    // One frame moves the arm by about 1.67, so a tolerance of 0.5 still catches a clip that is a
    // frame off.
    EXPECT_NEAR(ArmX(), 50, 0.5f);
    // In all 50 frames have run, 1.67 s on top of 0.4 s, which is past the 2 s end. The normalised
    // time goes on above 1 while the pose stays at the last key.
    Frames(32);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"First", "Second"}));
    EXPECT_NEAR(ArmX(), 100, 1e-3f) << "a one-shot state holds its last pose";
    EXPECT_GT(a->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheCurrentPose)
{
    Animator* a = MakeAnimator();
    // The fade starts from a frozen pose, not from a Walk that plays on. After 0.1 s a running
    // Walk would be at 8 and the blend at 4.4, but the test expects 5.4, the mean of 10 and 0.8.
    a->Play("Walk", 0, 0.5f); // arm at x = 10
    a->SetTrigger("Wave");    // 0.2 s fade to Wave, which starts at 0
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInTransition());
    // Half way through the fade, Wave itself at 0.1 s is at 0.8.
    EXPECT_NEAR(ArmX(), (10 + 0.8f) / 2, 1e-3f);
    // This completes the 0.2 s fade, so Wave shows alone: at 0.2 s of its own time it is at 1.6.
    a->Advance(0.1f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(ArmX(), 1.6f, 1e-3f);
}

TEST_F(AnimatorTest, BadRequestsAreLoggedAndChangeNothing)
{
    Animator* a = MakeAnimator();
    a->Play("Walk", 0, 0.25f);
    // An unknown state and then a layer out of range: one error each, with the state and time of
    // the earlier Play left untouched.
    a->Play("Dance", 0, 0);
    a->Play("Walk", 3, 0);
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-6f);
    // A state without a clip holds whatever pose the bones have.
    arm->SetLocalPosition({7, 0, 0});
    a->Play("Still");
    Frames(5);
    EXPECT_NEAR(ArmX(), 7, 1e-6f);
    // A clip naming a bone the object lacks is logged once and animates the rest.
    Write("Anim/Ghost", R"({"length": 1, "curves": [{"path": "Tail", "property": "localPosition",
        "keys": [{"time": 0, "value": [1, 1, 1]}]}]})");
    Write("Anim/GhostController", R"({"layers": [{"states": [{"name": "Ghost", "clip": "Anim/Ghost"}]}]})");
    // Clearing here makes the count below cover only the new controller; five frames with a single
    // error show that the missing bone is not reported again each frame.
    Log::Clear();
    a->SetController(AnimatorController::Load("Anim/GhostController"));
    Frames(5);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    // No controller at all: every call is harmless.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Walk");
    bare->Play("Walk");
    Frames(1);
    EXPECT_EQ(bare->CurrentStateName(), "");
}

TEST_F(AnimatorTest, StateBehavioursRunOnEveryEntryAndBadOnesRefuseTheController)
{
    Write("Anim/Probed", R"({"layers": [{"defaultState": "Idle",
        "states": [{"name": "Idle", "behaviours": [{"type": "EntryProbe", "tag": "rest"}]},
                   {"name": "Wave", "clip": "Anim/Wave", "behaviours": [{"type": "EntryProbe", "tag": "a"},
                                                                         {"type": "EntryProbe", "tag": "b"}]},
                   {"name": "Walk", "clip": "Anim/Walk"}],
        "transitions": [{"from": "Idle", "to": "Wave", "trigger": "Wave"},
                        {"from": "Wave", "to": "Idle", "exitTime": 1}]}]})");
    // Must come before Awake, because entering the default state already adds the first entry.
    EntryProbe::entries.clear();
    auto* a = body->AddComponent<Animator>();
    a->controllerPath = "Anim/Probed";
    a->Awake();
    ASSERT_NE(a->controller(), nullptr);
    EXPECT_EQ(EntryProbe::entries, std::vector<std::string>{"rest@0:Idle"}) << "the default state is entered";
    Frames(3);
    EXPECT_EQ(EntryProbe::entries.size(), 1u) << "staying in a state is no entry";
    a->SetTrigger("Wave");
    Frames(1);
    // Both behaviours of the state, in the order written, each seeing the state already current.
    EXPECT_EQ(EntryProbe::entries, (std::vector<std::string>{"rest@0:Idle", "a@0:Wave", "b@0:Wave"}));
    Frames(20); // the 0.5 s clip ends and the exit time takes it home
    EXPECT_EQ(EntryProbe::entries.back(), "rest@0:Idle");
    EntryProbe::entries.clear();
    // No frame runs between these calls and the check, so Play itself runs the behaviours. Walk
    // has none and adds nothing.
    a->Play("Wave");
    a->Play("Walk");
    EXPECT_EQ(EntryProbe::entries, (std::vector<std::string>{"a@0:Wave", "b@0:Wave"}));

    // An unknown type, a behaviour without a type, a list that is not one, or fields the behaviour
    // refuses: the controller is refused with a message naming the state.
    for (const char* behaviours : {R"([{"type": "NoSuchBehaviour"}])", R"([{"tag": "x"}])",
                                   R"({"type": "EntryProbe"})", R"([{"type": "EntryProbe", "tag": 3}])"})
    {
        Log::Clear();
        // Each list is spliced in as the state's last field, and the tail closes the state, layer
        // and root. The numeric tag is turned down by EntryProbe::Configure; the other texts fail
        // before any fields could be accepted.
        EXPECT_EQ(AnimatorController::Parse(
                      std::string(R"({"layers": [{"states": [{"name": "Idle", "behaviours": )") + behaviours +
                          "}]}]}",
                      "bad"),
                  nullptr)
            << behaviours;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Idle")) << behaviours;
    }
}

TEST_F(AnimatorTest, EventHandlerMaySwitchState)
{
    Animator* a = MakeAnimator();
    auto* probe = body->AddComponent<EventProbe>();
    probe->playOn = "First";
    probe->playState = "Walk";
    // Starts at 0.9 s, so three frames bring the clip to First at 1 s, where the handler switches
    // to Walk.
    a->Play("Eat", 0, 0.45f);
    Frames(3);
    EXPECT_EQ(probe->events, std::vector<std::string>{"First"});
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    // Another second would have carried Eat past Second at 1.5 s, so its absence shows that the
    // old clip no longer delivers events.
    Frames(30);
    EXPECT_EQ(probe->events, std::vector<std::string>{"First"}) << "the left clip's later event is dropped";
}

TEST_F(AnimatorTest, AnimationComponentPlaysOneClip)
{
    auto* anim = body->AddComponent<Animation>();
    auto* probe = body->AddComponent<EventProbe>();
    anim->clipPath = "Anim/Wave";
    // Both fields must be set before Awake, so that waking the component does not start the clip.
    anim->playAutomatically = false;
    anim->Awake();
    Frames(5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(ArmX(), 0, 1e-6f);
    ASSERT_TRUE(anim->Play());
    Frames(9); // 0.3 s
    EXPECT_TRUE(anim->isPlaying());
    // At 0.3 s of 0.5 the arm is at 4 * 0.6 = 2.4, and the event at 0.25 s has just been passed.
    EXPECT_NEAR(ArmX(), 2.4f, 1e-3f);
    EXPECT_EQ(probe->events, std::vector<std::string>{"Halfway"});
    // This brings the total to 19 frames, 0.633 s, so the one-shot clip has stopped by itself and
    // left the arm at its last key.
    Frames(10);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(ArmX(), 4, 1e-6f);
    auto* empty = GameObject::Create("Empty")->AddComponent<Animation>();
    Log::Clear();
    EXPECT_FALSE(empty->Play());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}
