/*
 * Checks each cone level's target picture by reading its template as plain JSON, with no object
 * built. CheckContent goes from the root's setting component, through the child name in its sc
 * reference, to the cream and its components. The helpers answer a miss with nullopt or null,
 * which becomes at most one problem per level.
 */
#include "cone/ConeContent.h"

#include "data/GameData.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cone
{
namespace
{
std::optional<nlohmann::json> ReadTemplate(const std::string& path)
{
    std::optional<std::filesystem::path> file = engine::Resources::Find(path, {".json"});
    if (!file) return std::nullopt;
    std::ifstream in(*file);
    // With exceptions turned off, malformed text gives a discarded value, so a broken file is
    // reported just like a missing one.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("root") || !j["root"].is_object()) return std::nullopt;
    return j["root"];
}

// The result points into the given object, so that JSON must outlive it; the first match wins.
const nlohmann::json* FindComponent(const nlohmann::json& object, const char* type)
{
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (const auto& c : object["components"])
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// Searches direct children only, not their descendants.
const nlohmann::json* FindChild(const nlohmann::json& object, const std::string& name)
{
    if (!object.contains("children") || !object["children"].is_array()) return nullptr;
    for (const auto& c : object["children"])
        if (c.is_object() && c.value("name", std::string()) == name) return &c;
    return nullptr;
}
} // namespace

std::vector<ContentProblem> CheckContent(const GameData& gd)
{
    std::vector<ContentProblem> problems;
    for (size_t i = 0; i < gd.coneIceCreamLevelDatas.size(); ++i)
    {
        const LevelData& level = gd.coneIceCreamLevelDatas[i];
        const std::string where =
            "coneIceCreamLevelDatas[" + std::to_string(i) + "] id " + std::to_string(level.id);
        const std::string path = "TargetConeIceCream/" + level.targetIconName;
        std::optional<nlohmann::json> root = ReadTemplate(path);
        if (!root)
        {
            problems.push_back({where, "the target picture \"" + path + "\" is missing"});
            continue;
        }
        const nlohmann::json* setting = FindComponent(*root, "TargetConeIceCreamSetting");
        const nlohmann::json* sc = setting && setting->contains("sc") ? &(*setting)["sc"] : nullptr;
        const std::string ref = sc && sc->is_object() ? sc->value("ref", std::string()) : std::string();
        // A child without a name reads as "", so an empty ref must skip the search or it would
        // match that child.
        const nlohmann::json* cream = ref.empty() ? nullptr : FindChild(*root, ref);
        if (!setting || !cream)
            problems.push_back({where, "the target picture \"" + path +
                                           "\" has no TargetConeIceCreamSetting with its cream (sc)"});
        else if (!FindComponent(*cream, "SpiralCream") || !FindComponent(*cream, "TolmCurvedLine3D"))
            problems.push_back({where, "the cream of the target picture \"" + path +
                                           "\" needs a SpiralCream and a TolmCurvedLine3D"});
    }
    return problems;
}
} // namespace cone
