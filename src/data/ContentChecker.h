#pragma once

#include "data/GameData.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

/// One fault in the content: where (table and row, or file) and what.
struct ContentProblem
{
    std::string where; // "levelDatas[3] id 4", "languages/cn.json"
    std::string message;

    std::string ToString() const { return where + ": " + message; }
};

/// Checks that the game data and the language files hold what the game relies on: ids numbered without
/// gaps where the game draws them, every reference resolving, well-formed region descriptions, the unlock
/// queue in order, enough items for every choice row, and every text key in both languages.
class ContentChecker
{
public:
    using Texts = std::map<std::string, std::string>;

    using Folders = std::vector<std::filesystem::path>;
    /// A check of the resources that a dessert's records imply, against the resource folders (authored
    /// first, then generated).
    using ResourceRule = std::function<std::vector<ContentProblem>(const GameData&, const Folders&)>;

    /// Reads and checks a data file and the language folder; read faults count as problems. With resource
    /// folders, the registered resource rules run too.
    static std::vector<ContentProblem> CheckFiles(const std::filesystem::path& dataFile,
                                                  const std::filesystem::path& languagesDir,
                                                  const Folders& resourceFolders = {});
    /// Adds a resource rule; returns true so it can initialise a static.
    static bool RegisterResourceRule(ResourceRule rule);
    /// Every registered resource rule over indexed game data.
    static std::vector<ContentProblem> CheckResources(const GameData& gd, const Folders& resourceFolders);

    /// The invariants of indexed game data (Init has run).
    static std::vector<ContentProblem> CheckGameData(const GameData& gd);
    /// Both languages hold every key the game looks up, and the same keys.
    static std::vector<ContentProblem> CheckLanguages(const GameData& gd, const Texts& en, const Texts& cn);
    /// Every text key the game looks up with this content.
    static std::vector<std::string> RequiredTextKeys(const GameData& gd);
};
