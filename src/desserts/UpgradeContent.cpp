/*
 * Checks that the resource files behind the scene-upgrade table exist and gathers what is wrong as
 * a list of problems, so one run reports many faults instead of stopping at the first. Each step's
 * piece templates are found, parsed and searched for their control component, then its material
 * names are looked up. The shared button and pictures are checked once, after the steps.
 */
#include "desserts/UpgradeContent.h"

#include "data/NumberText.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace upgrades
{
std::vector<ContentProblem> CheckContent(const GameData& gd)
{
    std::vector<ContentProblem> problems;
    for (size_t i = 0; i < gd.upgradeScene.size(); ++i)
    {
        const UpgradeScene& u = gd.upgradeScene[i];
        // Names both the row and the id, so a row can still be found when two rows share an id.
        const std::string where = "upgradeScene[" + std::to_string(i) + "] id " + std::to_string(u.id);
        for (const std::string& name : u.itemNames)
        {
            const std::string path = "EnvironmentPrefabs/upgradeItems/" + name;
            std::optional<std::filesystem::path> file = engine::Resources::Find(path, {".json"});
            if (!file)
            {
                problems.push_back({where, "the piece template \"" + path + "\" is missing"});
                // Without a file there is nothing to parse, and going on would add a second
                // problem for the same fault.
                continue;
            }
            std::ifstream in(*file);
            nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            bool hasControl = false;
            if (!doc.is_discarded() && doc.contains("root") && doc["root"].contains("components") &&
                doc["root"]["components"].is_array())
                for (const nlohmann::json& c : doc["root"]["components"])
                    hasControl = hasControl ||
                                 (c.is_object() && c.value("type", std::string()) == "UpgradeItemsControl");
            // A template that does not parse also ends up here, because hasControl stays false for
            // it.
            if (!hasControl)
                problems.push_back({where, "the piece template \"" + path + "\" has no UpgradeItemsControl"});
        }
        for (const std::string& list : u.itemMaterials)
            for (std::string_view name : NumberText::Split(list, ':'))
            {
                if (name.empty()) continue;
                const std::string path = "Materials/" + std::string(name);
                if (!engine::Resources::Find(path, {".mat"}))
                    problems.push_back({where, "the material \"" + path + "\" is missing"});
            }
    }
    // A game without upgrade steps needs neither the button nor the pictures, so their absence is
    // no problem then.
    if (gd.upgradeScene.empty()) return problems;
    // The upgrade view's price button and the free-step picture of every language the game speaks.
    if (!engine::Resources::Find("Prefab/UpgradeBtn", {".json"}))
        problems.push_back({"upgradeScene", "the price button template \"Prefab/UpgradeBtn\" is missing"});
    for (const char* language : {"en", "cn"})
    {
        const std::string path = std::string("UISprites/btn_upgrade_free_") + language;
        if (!engine::Resources::Find(path, {".png"}))
            problems.push_back({"upgradeScene", "the free-step picture \"" + path + "\" is missing"});
    }
    return problems;
}
} // namespace upgrades
