// Checks a game data file and the two language files against what the game relies on; prints each problem
// with its table and row and exits with 1 when there is any.

#include "cone/ConeContent.h"
#include "data/ContentChecker.h"
#include "data/DataManager.h"
#include "desserts/DecorationContent.h"
#include "desserts/PotContent.h"
#include "desserts/UpgradeContent.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "level/LevelSceneNames.h"
#include "sundae/SundaeContent.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace
{
int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--data FILE] [--languages DIR]\n"
                 "  defaults: the shipped resources/data/game_data.json and resources/data/languages\n",
                 program);
    return 2;
}

int Run(int argc, char** argv)
{
    std::filesystem::path resources = SWEET_RESOURCE_DIR;
    std::filesystem::path dataFile = resources / "data" / "game_data.json";
    std::filesystem::path languages = resources / "data" / "languages";
    for (int i = 1; i < argc; ++i)
    {
        std::string_view arg = argv[i];
        if ((arg == "--data" || arg == "--languages") && i + 1 < argc)
            (arg == "--data" ? dataFile : languages) = argv[++i];
        else if (arg == "--help" || arg == "-h")
            return Usage(argv[0]), 0;
        else
            return Usage(argv[0]);
    }
    // The checker lists its own findings; the log would only repeat them.
    engine::Log::SetEcho(false);
    std::vector<ContentProblem> problems =
        ContentChecker::CheckFiles(dataFile, languages, {resources, SWEET_GENERATED_DIR});
    // The templates and textures the records name, in the shipped and the generated resources.
    std::string text;
    if (DataManager::LoadFileText(dataFile, text))
    {
        ContentReport report;
        report.isLogging = false;
        if (std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(text, report))
        {
            gd->Init();
            engine::Resources::SetSearchPaths({resources, SWEET_GENERATED_DIR});
            for (ContentProblem& p : cone::CheckContent(*gd))
                problems.push_back(std::move(p));
            for (ContentProblem& p : decoration::CheckContent(*gd))
                problems.push_back(std::move(p));
            for (ContentProblem& p : pots::CheckContent(*gd))
                problems.push_back(std::move(p));
            for (ContentProblem& p : upgrades::CheckContent(*gd))
                problems.push_back(std::move(p));
            for (ContentProblem& p : levelscene::CheckContent())
                problems.push_back(std::move(p));
            for (ContentProblem& p : sundae::CheckContent(*gd))
                problems.push_back(std::move(p));
        }
    }
    for (const ContentProblem& p : problems)
        std::printf("%s\n", p.ToString().c_str());
    if (problems.empty())
    {
        std::printf("%s: no problems\n", dataFile.string().c_str());
        return 0;
    }
    std::printf("%zu problem(s)\n", problems.size());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // Only a failed allocation can throw here; say so rather than abort.
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "contentcheck: %s\n", e.what());
        return 2;
    }
}
