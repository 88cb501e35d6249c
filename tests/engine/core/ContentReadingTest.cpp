// Authored scenes and templates with values of the wrong type or out of range: each is one content error
// naming the file, the object and the field, the field keeps its default, and nothing throws.
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/fluid/FluidEmitter.h"
#include "engine/fluid/FluidSolverComponent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace
{
// Holds one field for each kind of value the tests feed to ComponentReader. Each default differs
// from zero, false or empty, so a field that a bad value wiped, rather than left alone, shows up
// in the comparison.
class FieldProbe : public Component
{
public:
    int count = 7;
    int cells = 8;
    float speed = 1.5f;
    float radius = 0.25f;
    bool isOn = true;
    std::string label = "plain";
    Vector3 offset{1, 2, 3};
    Color tint{0.5f, 0.5f, 0.5f, 1};
    std::vector<float> weights{1.0f};
    std::vector<int> ids{4};

    // Each key is spelled like its member, so one string in the case table serves as the JSON key
    // and as the name expected in the error. Only cells and radius pass limits; the others can be
    // refused for their kind or for not fitting their type.
    void Deserialize(ComponentReader& r) override
    {
        r.Read("count", count);
        r.Read("cells", cells, 1, 64);
        r.Read("speed", speed);
        r.Read("radius", radius, 0.001f, 10.0f);
        r.Read("isOn", isOn);
        r.Read("label", label);
        r.Read("offset", offset);
        r.Read("tint", tint);
        r.Read("weights", weights);
        r.Read("ids", ids);
    }
};
// Lets a scene create the probe from the text "FieldProbe" in a component's "type"; the string in
// the JSON below must match this name.
REGISTER_COMPONENT(FieldProbe)

class ContentReadingTest : public testing::Test
{
protected:
    // The process id keeps test runs going on at the same time out of each other's files. Tests
    // within one process share the path, so cleanup and cache clearing matter between them.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sweet_content_test_" + std::to_string(getpid()));
    void SetUp() override
    {
        // The log is shared by the whole process, and several tests count its errors exactly, so
        // each must begin with none.
        Log::SetEcho(false);
        Log::Clear();
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "Things");
        // Several tests write scenes/Fields.json under the same path. Without clearing the cache,
        // a later test could be handed the text of an earlier one.
        Resources::SetSearchPaths({dir});
        Resources::ClearCache();
    }
    void TearDown() override
    {
        // The error_code overload reports a failed removal instead of throwing, so leftovers on
        // disk do not fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it. An existing file is replaced, but a folder is not created, so
    // rel must lie in one that SetUp made.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

/// The probe on Shop/Shelf of the scene "Fields".
const FieldProbe* LoadShelf(Engine& engine)
{
    // A refused scene, a missing object and a missing component all give null, so callers assert
    // on the result before reading fields.
    if (!engine.LoadSceneNow("Fields")) return nullptr;
    GameObject* go = engine.activeScene()->Find("Shop/Shelf");
    return go ? go->GetComponent<FieldProbe>() : nullptr;
}
} // namespace

TEST_F(ContentReadingTest, AWrongOrOutOfRangeValueIsOneErrorNamingFileObjectAndFieldAndKeepsTheDefault)
{
    struct Case
    {
        const char* field;
        const char* value;
    };
    // Values are raw JSON, so texts carry their own quotes. 4294967296 is 2^32, which would become
    // a harmless-looking 0 if cut to 32 bits. 1e19 fits a float but passes radius's limit of 10,
    // while 1e300 does not fit one at all. In the array rows a single bad element must reject the
    // whole value: [1, 2e300] may not leave offset with a new x and an old y.
    const Case cases[] = {
        {"count", "\"many\""},
        {"count", "1e300"},
        {"count", "[1]"},
        {"count", "4294967296"},
        {"cells", "0"},
        {"cells", "100000000"},
        {"speed", "1e300"},
        {"speed", "{}"},
        {"radius", "1e19"},
        {"radius", "-1"},
        {"isOn", "\"yes\""},
        {"label", "12"},
        {"offset", "[1, 2e300]"},
        {"offset", "\"up\""},
        {"tint", "[1, \"red\", 0]"},
        {"tint", "\"#zz\""},
        {"weights", "[1, null]"},
        {"weights", "[1e300]"},
        {"ids", "[1, 1e20]"},
        {"ids", "7"},
    };
    // Expected values come from a fresh probe, so changing a default in the class needs no change
    // here.
    const FieldProbe defaults;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // Each case rewrites the same file, so the log and the cache must both be emptied, or the
        // previous case's error or text would be taken for this one's.
        Log::Clear();
        Resources::ClearCache();
        // The raw text ends in the quote that opens the key and the next piece closes it: the
        // first case yields {"type": "FieldProbe", "count": "many"}.
        Write("scenes/Fields.json",
              std::string(R"({"objects": [{"name": "Shop", "children": [{"name": "Shelf",
            "components": [{"type": "FieldProbe", ")") +
                  c.field + "\": " + c.value + "}]}]}]}");
        Engine engine;
        const FieldProbe* probe = LoadShelf(engine);
        ASSERT_NE(probe, nullptr);
        // All ten fields are compared, not only the one under test, so a bad value that disturbs a
        // neighbour is caught too. The nine keys absent from the JSON must also leave their
        // members untouched.
        EXPECT_EQ(probe->count, defaults.count);
        EXPECT_EQ(probe->cells, defaults.cells);
        EXPECT_EQ(probe->speed, defaults.speed);
        EXPECT_EQ(probe->radius, defaults.radius);
        EXPECT_EQ(probe->isOn, defaults.isOn);
        EXPECT_EQ(probe->label, defaults.label);
        EXPECT_EQ(probe->offset, defaults.offset);
        EXPECT_EQ(probe->tint, defaults.tint);
        EXPECT_EQ(probe->weights, defaults.weights);
        EXPECT_EQ(probe->ids, defaults.ids);
        // This has to be an ASSERT, since back() below needs an entry to exist. It also rules out
        // a second report of the same fault.
        ASSERT_EQ(Log::Count(LogLevel::Error), 1);
        const std::string& line = Log::Entries().back().text;
        EXPECT_NE(line.find("scenes/Fields"), std::string::npos) << line;
        EXPECT_NE(line.find("Shop/Shelf"), std::string::npos) << line;
        // The quotes are part of the search, so the field must appear as a quoted name and not
        // just as a word in the message.
        EXPECT_NE(line.find(std::string("\"") + c.field + "\""), std::string::npos) << line;
    }
}

TEST_F(ContentReadingTest, GoodValuesAtTheEdgesOfTheirRangesAreRead)
{
    Write("scenes/Fields.json", R"({"objects": [{"name": "Shop", "children": [{"name": "Shelf",
        "components": [{"type": "FieldProbe", "count": 2.9, "cells": 64, "radius": 0.001, "isOn": 0,
        "offset": [4, 5], "tint": "#FF0000", "ids": [1, 2.0]}]}]}]})");
    Engine engine;
    const FieldProbe* probe = LoadShelf(engine);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 2); // component ints have always dropped a fraction
    EXPECT_EQ(probe->cells, 64);
    // As a double, 0.001 lies slightly below the float 0.001f that Deserialize passes as the
    // limit, so a comparison made in double would refuse this edge and leave 0.25.
    EXPECT_FLOAT_EQ(probe->radius, 0.001f);
    EXPECT_FALSE(probe->isOn);
    // Two numbers are a valid offset: z becomes 0 and does not keep the default 3.
    EXPECT_EQ(probe->offset, Vector3(4, 5, 0));
    EXPECT_EQ(probe->tint, Color(1, 0, 0, 1));
    EXPECT_EQ(probe->ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// One scene carries several faults side by side: a numeric type, a bare string among the
// components, a bare number among the objects and a list as a name. Loading must get past them and
// still build X with its valid FieldProbe.
TEST_F(ContentReadingTest, AComponentWhoseTypeIsNoTextOrAnObjectOfTheWrongShapeIsLoggedNotFatal)
{
    // "type" of another kind used to throw from the error path itself.
    Write("scenes/Odd.json", R"({"objects": [{"name": "X", "position": "here", "scale": [1, 1e300, 1],
        "components": [{"type": 5}, {"type": "FieldProbe", "label": 3}, "probe"]}, 17, {"name": []}]})");
    Engine engine;
    ASSERT_TRUE(engine.LoadSceneNow("Odd"));
    GameObject* x = engine.activeScene()->Find("X");
    ASSERT_NE(x, nullptr);
    // One oversized element discards the whole scale, so it stays at one on every axis while
    // position stays at zero.
    EXPECT_EQ(x->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(x->transform()->localScale(), Vector3(1, 1, 1));
    ASSERT_NE(x->GetComponent<FieldProbe>(), nullptr);
    EXPECT_EQ(x->GetComponent<FieldProbe>()->label, "plain");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"position\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"scale\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"label\""));
}

TEST_F(ContentReadingTest, MalformedTextAndSelfNestingTemplatesAreRefusedWithAnError)
{
    // The template names itself as its own child, so building it without a depth limit would never
    // end.
    Write("Things/Loop.json", R"({"root": {"name": "Loop", "children": [{"template": "Things/Loop"}]}})");
    Write("Things/Cut.json", R"({"root": {"name": "Cut", "chil)");
    Write("scenes/Cut.json", R"({"objects": [{"name": "A")");
    Engine engine;
    EXPECT_EQ(Prefab::Instantiate("Things/Cut"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Cut.json"));
    // Both broken files are called Cut; clearing here keeps the template's error from satisfying
    // the checks on the scene.
    Log::Clear();
    // A good scene goes first so that the refused load has a current scene to leave in place.
    Write("scenes/Kept.json", R"({"objects": [{"name": "Counter"}]})");
    ASSERT_TRUE(engine.LoadSceneNow("Kept"));
    EXPECT_FALSE(engine.LoadSceneNow("Cut")); // refused, with the fault named; the current scene stays
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "JSON error in scenes/Cut"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "staying in Kept"));
    ASSERT_NE(engine.activeScene(), nullptr);
    EXPECT_EQ(engine.activeScene()->name(), "Kept");
    EXPECT_NE(engine.activeScene()->Find("Counter"), nullptr);
    Log::Clear();
    GameObject* loop = Prefab::Instantiate("Things/Loop");
    ASSERT_NE(loop, nullptr); // the outer levels are built; the nesting stops at its bound
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "nests more than"));
}

// Counts that size a loop or an allocation: a value far out of range is one error and the default, so a
// damaged effect or solver cannot stall a frame or exhaust memory.
TEST_F(ContentReadingTest, CountsThatSizeWorkAreBoundedWithAnError)
{
    // 2000000000 still fits an int and 1e30 still fits a float, so only explicit limits can refuse
    // them.
    Write("scenes/Counts.json", R"({"objects": [
        {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false,
            "maxParticles": 2000000000, "rateOverTime": 1e30, "bursts": [{"time": 0, "count": 3, "cycles": 2000000000}]}]},
        {"name": "Pool", "components": [{"type": "FluidSolverComponent", "subSteps": 100000, "iterations": -4,
            "threads": 5000}]},
        {"name": "Jar", "components": [{"type": "FluidEmitter", "budget": 2000000000}]}]})");
    Engine engine;
    ASSERT_TRUE(engine.LoadSceneNow("Counts"));
    const auto* fx = engine.activeScene()->Find("Fx")->GetComponent<ParticleSystem>();
    const auto* pool = engine.activeScene()->Find("Pool")->GetComponent<FluidSolverComponent>();
    const auto* jar = engine.activeScene()->Find("Jar")->GetComponent<FluidEmitter>();
    ASSERT_TRUE(fx && pool && jar);
    EXPECT_EQ(fx->maxParticles, ParticleSystem{}.maxParticles);
    EXPECT_EQ(fx->rateOverTime, ParticleSystem{}.rateOverTime);
    ASSERT_EQ(fx->bursts.size(), 1u);
    // Only the cycle count falls back, to 1; the burst itself stays in the list.
    EXPECT_EQ(fx->bursts[0].cycles, 1);
    EXPECT_EQ(pool->subSteps, FluidSolverComponent{}.subSteps);
    EXPECT_EQ(pool->iterations, FluidSolverComponent{}.iterations);
    EXPECT_EQ(pool->threads, FluidSolverComponent{}.threads);
    EXPECT_EQ(jar->budget, FluidEmitter{}.budget);
    // "burst cycles" is sought without quotes, because that message describes the value in words
    // instead of quoting a key.
    for (const char* field : {"\"maxParticles\"", "\"rateOverTime\"", "burst cycles", "\"subSteps\"",
                              "\"iterations\"", "\"threads\"", "\"budget\""})
        EXPECT_TRUE(Log::Contains(LogLevel::Error, field)) << field;
}

// Effect numbers beyond what a float holds: converting them would be undefined, so each is refused with
// an error naming its field and the effect keeps its default.
TEST_F(ContentReadingTest, EffectNumbersBeyondTheFloatRangeAreRefusedWithAnError)
{
    // A float ends near 3.4e38, so 1e39 is just out of reach. The bad numbers sit in a key's time
    // as well as in its value, and on the negative side too.
    Write("scenes/Fx.json", R"({"objects": [
        {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false,
            "startSpeed": 1e39, "startSize": [0.5, -1e39],
            "sizeOverLifetime": [[0, 1], [1e39, 2]],
            "colorOverLifetime": {"alphas": [[0, 1], [1, 1e39]], "colors": [[-1e39, [1, 1, 1]]]}}]}]})");
    Engine engine;
    ASSERT_TRUE(engine.LoadSceneNow("Fx"));
    const auto* fx = engine.activeScene()->Find("Fx")->GetComponent<ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    const ParticleSystem defaults;
    EXPECT_EQ(fx->startSpeed.min, defaults.startSpeed.min);
    EXPECT_EQ(fx->startSpeed.max, defaults.startSpeed.max);
    // The valid 0.5 is dropped along with its bad partner, since a range with one new end could be
    // inverted.
    EXPECT_EQ(fx->startSize.min, defaults.startSize.min);
    EXPECT_EQ(fx->startSize.max, defaults.startSize.max);
    EXPECT_EQ(fx->sizeOverLifetime.keys.size(), 1u) << "the good key is kept";
    EXPECT_EQ(fx->colorOverLifetime.alphaKeys.size(), 1u);
    EXPECT_TRUE(fx->colorOverLifetime.colorKeys.empty());
    // One error each for startSpeed, startSize, the second size key, the second alpha key and the
    // colour key.
    EXPECT_EQ(Log::Count(LogLevel::Error), 5);
    for (const char* field : {"startSpeed", "startSize", "size keys", "alpha keys", "colour keys"})
        EXPECT_TRUE(Log::Contains(LogLevel::Error, field)) << field;
}
