// The layering of the game's sources: the subsystems above the level driver reach it through its seam
// (level/LevelDriver.h), never through the driver's own header, and no include loop forms between classes.
#include "support/IncludeGraph.h"

#include <gtest/gtest.h>
#include <set>

using namespace sweet::test;

namespace
{
const std::filesystem::path kSrc = std::filesystem::path(SWEET_SOURCE_DIR) / "src";
// Stage classes written against the driver's own header before the seam existed; each leaves this list
// when it reaches the driver through level/LevelDriver.h. Nothing may be added to it.
const std::set<std::string> kNotYetOnTheSeam{"sundae/SundaeStages"};

std::string Describe(const std::vector<std::vector<std::string>>& loops)
{
    std::string out;
    for (const auto& loop : loops)
    {
        out += "loop of " + std::to_string(loop.size()) + ":";
        for (const std::string& c : loop)
            out += " " + c;
        out += "\n";
    }
    return out;
}

TEST(IncludeRules, LoopsAreFoundAndOnlyThem)
{
    struct Case
    {
        const char* name;
        IncludeGraph graph;
        size_t loops;
    };
    const std::vector<Case> cases{
        {"chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, 0},
        {"two-way", {{"a", {"b"}}, {"b", {"a"}}}, 1},
        {"ring through a third",
         {{"ui/Hud", {"level/Driver"}},
          {"level/Driver", {"guests/Guest"}},
          {"guests/Guest", {"ui/Hud"}},
          {"data/G", {}}},
         1},
        {"two rings", {{"a", {"b"}}, {"b", {"a"}}, {"c", {"d"}}, {"d", {"c", "a"}}}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludeLoops(c.graph).size(), c.loops) << c.name;
}

TEST(IncludeRules, NoIncludeLoopAcrossTheGamesFolders)
{
    IncludeGraph graph = ReadIncludeGraph(kSrc);
    ASSERT_GT(graph.size(), 50u) << "src/ not found at " << kSrc;
    // Classes of one folder may lean on one another; a loop through two folders ties subsystems together.
    std::vector<std::vector<std::string>> crossing;
    for (const auto& loop : IncludeLoops(graph))
    {
        std::set<std::string> folders;
        for (const std::string& c : loop)
            if (!kNotYetOnTheSeam.count(c)) folders.insert(c.substr(0, c.find('/')));
        if (folders.size() > 1) crossing.push_back(loop);
    }
    EXPECT_TRUE(crossing.empty()) << Describe(crossing);
}

TEST(IncludeRules, OnlyTheLevelFolderIncludesTheDriversHeader)
{
    IncludeGraph graph = ReadIncludeGraph(kSrc);
    for (const auto& [from, to] : graph)
        if (to.count("level/GameManager") && from.rfind("level/", 0) != 0 && !kNotYetOnTheSeam.count(from))
            ADD_FAILURE() << from << " includes level/GameManager.h; use level/LevelDriver.h";
}
} // namespace
