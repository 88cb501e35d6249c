// The content checker's taiyaki rules: every model, bake limit and recipe finds its resources.
#include "data/ContentChecker.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "support/RunGame.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{
// The two roots that resources are looked up in: files kept in the source tree, and files the
// build makes. Both are compiled in, so the tests do not depend on the working directory.
const std::filesystem::path kResources = std::filesystem::path(SWEET_SOURCE_DIR) / "resources";
const std::filesystem::path kGenerated = std::filesystem::path(SWEET_BINARY_DIR) / "generated";

// Does not throw: an unreadable or malformed file comes back as a discarded value, which then
// fails when it is parsed as game data.
json ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// Turns the document back into text and parses it the way game data is loaded, so that a change
// planted in the JSON reaches the checker as if it stood in the file. Init has to run before the
// check. When parsing fails the list is empty, but the EXPECT has already failed the test, so the
// empty list cannot pass for a good result.
std::vector<ContentProblem> Check(const json& data, const ContentChecker::Folders& folders)
{
    ContentReport report;
    report.isLogging = false;
    std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(data.dump(), report);
    EXPECT_TRUE(gd);
    if (!gd) return {};
    gd->Init();
    return ContentChecker::CheckResources(*gd, folders);
}

// Matches a part of the message, so the expected texts need not repeat its full wording.
bool Has(const std::vector<ContentProblem>& problems, const std::string& fragment)
{
    return std::any_of(problems.begin(), problems.end(),
                       [&](const ContentProblem& p)
                       { return p.ToString().find(fragment) != std::string::npos; });
}

// One problem per line, for the failure messages; an empty list gives an empty string.
std::string Listed(const std::vector<ContentProblem>& problems)
{
    std::string out;
    for (const ContentProblem& p : problems)
        out += "\n  " + p.ToString();
    return out;
}
} // namespace

// The baseline for the next test: because the unchanged content has no problems, whatever is
// reported there comes from the planted fault.
TEST(TaiyakiContentRules, TheShippedContentResolvesEverything)
{
    json data = ReadJson(kResources / "data/game_data.json");
    std::vector<ContentProblem> problems = Check(data, {kResources, kGenerated});
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST(TaiyakiContentRules, EachMissingOrMalformedResourceIsNamed)
{
    struct Case
    {
        const char* name;
        // Plants the fault, either by changing the game data in place or by writing a changed
        // resource into the overlay folder.
        std::function<void(json& data, const sweet::test::TempDir& overlay)> plant;
        std::vector<std::string> expected;
    };
    auto writeJson = [](const sweet::test::TempDir& dir, const std::string& rel, const json& doc)
    {
        // TempDir::Write opens the file without making its folders, and the write would be lost
        // silently if they did not exist.
        std::filesystem::create_directories((dir.path / rel).parent_path());
        dir.Write(rel, doc.dump(1));
    };
    // The closing quote in the expected texts ends the path, so Model77" is not satisfied by
    // Model77_0". Maps are named by the model's number and its section type: type 7 on the second
    // model, Model12, asks for 12_7.
    const Case cases[] = {
        {"a model with nothing made for it",
         [](json& d, const auto&) { d["snapperBakeModels"][0]["modelName"] = "Model77"; },
         {"SnapperBakeModelPrefab/Model77\" is missing", "SnapperBakeModelBPrefab/Model77\" is missing",
          "SnapperBakePrefab/Model77\" is missing", "SpritePrefab/SnapperBakeDegree/Model77_0\" is missing",
          "SpritePrefab/SnapperBakeDegree/Model77_1\" is missing",
          "SpritePrefab/SnapperBakeDegree/Model77_2\" is missing",
          "SpritePrefab/SnapperBakeDegree/Model77_Normal\" is missing",
          "SnapperBakePrefab/Textures/77_0\" is missing",
          "SnapperBakePrefab/Animation/Model77\" is missing"}},
        {"a cross-section type without its map",
         [](json& d, const auto&) { d["snapperBakeModels"][1]["sectionTextureType"] = 7; },
         {"SnapperBakePrefab/Textures/12_7\" is missing"}},
        {"a bake limit without its bar",
         [](json& d, const auto&) { d["snapperBakeMouldLimits"][0]["id"] = 40; },
         {"SnapperBakeProgressTexture/40\" is missing"}},
        {"a recipe without its target picture",
         [](json& d, const auto&) { d["snapperBakeLevelDatas"][0]["targetIconName"] = "taiyaki_99"; },
         {"TargetSnapperBakePrefab/taiyaki_99\" is missing"}},
        {"a cake with a second collider and no sliceable",
         [&](json&, const sweet::test::TempDir& overlay)
         {
             // Plants two faults at once, so two problems are expected. The collider added to the
             // first child joins the one the cake already has, hence "has 2".
             json cake = ReadJson(kResources / "SnapperBakePrefab/Model11.json");
             auto& comps = cake["root"]["components"];
             comps.erase(std::remove_if(comps.begin(), comps.end(),
                                        [](const json& c) { return c["type"] == "MeshSliceable"; }),
                         comps.end());
             cake["root"]["children"][0]["components"].push_back({{"type", "SphereCollider"}});
             writeJson(overlay, "SnapperBakePrefab/Model11.json", cake);
         },
         {"SnapperBakePrefab/Model11 has no sliceable",
          "needs exactly one collider for the slicing ray, has 2"}},
        {"a slice clip that moves no head",
         [&](json&, const sweet::test::TempDir& overlay)
         {
             json clip = ReadJson(kResources / "SnapperBakePrefab/Animation/Model12.json");
             // The curves stay valid and only their target is renamed, so the clip still loads but
             // moves nothing called Head.
             for (json& c : clip["curves"])
                 if (c["path"] == "Head") c["path"] = "Front";
             writeJson(overlay, "SnapperBakePrefab/Animation/Model12.json", clip);
         },
         {"SnapperBakePrefab/Animation/Model12 moves no half named Head"}},
        {"a jar without its outlet",
         [&](json&, const sweet::test::TempDir& overlay)
         {
             json scene = ReadJson(kResources / "scenes/IndexScene.json");
             // A std::function because the lambda has to call itself to walk down the scene tree.
             std::function<void(json&)> strip = [&](json& o)
             {
                 if (!o.is_object() || !o.contains("children")) return;
                 auto& ch = o["children"];
                 // Removes the child only where the parent's name matches too, so an EmitterOutlet
                 // under another object stays. The removal comes before the descent, which then
                 // runs over the remaining children.
                 ch.erase(std::remove_if(ch.begin(), ch.end(),
                                         [&](const json& c) {
                                             return c["name"] == "EmitterOutlet" &&
                                                    o["name"] == "JiangLiaoGuanSnapper";
                                         }),
                          ch.end());
                 for (json& c : ch)
                     strip(c);
             };
             for (json& root : scene["objects"])
                 strip(root);
             writeJson(overlay, "scenes/IndexScene.json", scene);
         },
         {"JiangLiaoGuanSnapper has no child named EmitterOutlet"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        json data = ReadJson(kResources / "data/game_data.json");
        sweet::test::TempDir overlay;
        c.plant(data, overlay);
        // The overlay stands first, so its changed file is taken in place of the shipped one of
        // the same name, while everything not overlaid is still found in the other two folders.
        std::vector<ContentProblem> problems = Check(data, {overlay.path, kResources, kGenerated});
        for (const std::string& e : c.expected)
            EXPECT_TRUE(Has(problems, e)) << e << Listed(problems);
        // The count must match as well: one fault may not drag in problems beyond those listed.
        EXPECT_EQ(problems.size(), c.expected.size()) << Listed(problems);
    }
}
