// The layering of the game's sources: the subsystems above the level driver reach it through its seam
// (level/LevelDriver.h), never through the driver's own header, and no include loop forms between classes.
#include "support/IncludeGraph.h"

#include <gtest/gtest.h>
#include <set>

using namespace sweet::test;

namespace
{
const std::filesystem::path kSrc = std::filesystem::path(SWEET_SOURCE_DIR) / "src";
const std::string kDriverHeader = "level/GameManager.h";

/// Each file of src/ (by its path under src/) with the files of src/ it includes.
IncludeGraph FileIncludes(const std::filesystem::path& root)
{
    IncludeGraph files;
    ForEachSourceFile(root,
                      [&](const std::filesystem::path& file, const std::vector<std::string>& includes)
                      {
                          // generic_string() gives forward slashes on every platform, so a key
                          // such as level/GameManager.h matches the text of an include. operator[]
                          // makes the entry first, which keeps a file without includes in the
                          // graph and in its size.
                          std::set<std::string>& to =
                              files[std::filesystem::relative(file, root).generic_string()];
                          to.insert(includes.begin(), includes.end());
                      });
    return files;
}

/// The headers a file includes that bring in the driver's header, itself or through other headers.
std::vector<std::string> IncludesReachingTheDriver(const IncludeGraph& files, const std::string& file)
{
    std::set<std::string> seen;
    std::function<bool(const std::string&)> reaches = [&](const std::string& header)
    {
        // This comparison comes before the insertion into seen, so the driver's header answers
        // true each time it is met.
        if (header == kDriverHeader) return true;
        // Marking a header before following its includes ends the walk when headers include each
        // other; without it the recursion would never return.
        if (!seen.insert(header).second) return false;
        auto it = files.find(header);
        if (it == files.end()) return false;
        for (const std::string& next : it->second)
            if (reaches(next)) return true;
        return false;
    };
    std::vector<std::string> found;
    auto it = files.find(file);
    if (it != files.end())
        for (const std::string& header : it->second)
            if (reaches(header)) found.push_back(header);
    return found;
}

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
    // The last graph counts two loops because d reaches a but nothing leads back from a or b to c
    // or d, so that link does not join the rings. The data/G entry lies in no loop and must add
    // none.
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
    // An empty graph has no loops and would pass, so a wrong path must stop the test here.
    ASSERT_GT(graph.size(), 50u) << "src/ not found at " << kSrc;
    // Classes of one folder may lean on one another; a loop through two folders ties subsystems together.
    std::vector<std::vector<std::string>> crossing;
    for (const auto& loop : IncludeLoops(graph))
    {
        // The part before the first slash is the folder: a loop of ui/Hud, level/Driver and
        // guests/Guest gives three folders and is reported, while a loop within one folder gives
        // one and is let through.
        std::set<std::string> folders;
        for (const std::string& c : loop)
            folders.insert(c.substr(0, c.find('/')));
        if (folders.size() > 1) crossing.push_back(loop);
    }
    EXPECT_TRUE(crossing.empty()) << Describe(crossing);
}

TEST(IncludeRules, TheDriversHeaderIsFoundThroughOtherHeaders)
{
    const IncludeGraph files{
        {"sundae/A.cpp", {"level/LevelDriver.h", "sundae/A.h"}},
        {"sundae/B.cpp", {"level/StagesSupport.h"}},
        {"sundae/C.cpp", {"sundae/C.h"}},
        {"sundae/C.h", {"level/Helper.h"}},
        {"level/StagesSupport.h", {"level/GameManager.h"}},
        {"level/Helper.h", {"level/StagesSupport.h"}},
        {"level/LevelDriver.h", {"level/LevelState.h"}},
    };
    struct Case
    {
        const char* file;
        std::vector<std::string> reaching;
    };
    // C.cpp gets there through C.h, Helper.h and StagesSupport.h, yet the answer names C.h, the
    // include in the file itself. A.cpp gives nothing because LevelDriver.h leads only to
    // LevelState.h.
    const std::vector<Case> cases{
        {"sundae/A.cpp", {}},
        {"sundae/B.cpp", {"level/StagesSupport.h"}},
        {"sundae/C.cpp", {"sundae/C.h"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncludesReachingTheDriver(files, c.file), c.reaching) << c.file;
}

TEST(IncludeRules, OnlyTheLevelFolderIncludesTheDriversHeader)
{
    IncludeGraph files = FileIncludes(kSrc);
    ASSERT_GT(files.size(), 50u) << "src/ not found at " << kSrc;
    for (const auto& [file, includes] : files)
    {
        // rfind with position 0 can match only at the start, so just the paths beginning with
        // level/ are skipped, not a level folder deeper down.
        if (file.rfind("level/", 0) == 0) continue;
        // ADD_FAILURE does not end the test, so one run goes on to report findings for the
        // remaining files.
        for (const std::string& header : IncludesReachingTheDriver(files, file))
            ADD_FAILURE() << file << " includes " << header << ", which brings in " << kDriverHeader
                          << "; use level/LevelDriver.h";
    }
}
} // namespace
