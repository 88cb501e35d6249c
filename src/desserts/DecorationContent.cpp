/*
 * Checks records of the game data against the resource templates they name and collects every
 * mismatch instead of stopping at the first. CheckContent goes through the sundae cups and the
 * cone containers itself, then passes both decoration tables to CheckDecorations and the HUD to
 * CheckTimingBar, all appending to the one list it returns. A missing template becomes a problem
 * of its own, and the checks that would read it are skipped.
 */
#include "desserts/DecorationContent.h"

#include "data/NumberText.h"
#include "desserts/TemplateContent.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace decoration
{
namespace
{
using content::ReadTemplate;

bool HasComponent(const nlohmann::json& object, const char* type, const char* field)
{
    const nlohmann::json* c = content::Component(object, type);
    return c && c->contains(field);
}

/// The HUD's timing bar: its zones and arrow, and the placement hint the tap hides.
void CheckTimingBar(std::vector<ContentProblem>& problems)
{
    const char* where = "UIPrefab/Canvas TapPanel";
    std::optional<nlohmann::json> canvas = ReadTemplate("UIPrefab/Canvas");
    // Each lookup runs only if the one before it succeeded, so a missing canvas, panel or
    // component ends in the same single problem below.
    const nlohmann::json* panel = canvas ? content::Child(*canvas, "TapPanel") : nullptr;
    const nlohmann::json* hud = panel ? content::Component(*panel, "TapPanel") : nullptr;
    if (!hud)
    {
        problems.push_back({where, "the HUD has no TapPanel"});
        return;
    }
    // An unresolved hint does not end the check, since the bar is looked up separately.
    if (!content::Referenced(*canvas, *hud, "decorationTipBg"))
        problems.push_back({where, "TapPanel.decorationTipBg (the placement hint) names no object"});
    const nlohmann::json* bar = content::Referenced(*canvas, *hud, "decorateSliderController");
    const nlohmann::json* slider = bar ? content::Component(*bar, "DecorateSliderController") : nullptr;
    if (!slider)
    {
        problems.push_back({where, "TapPanel.decorateSliderController has no DecorateSliderController"});
        return;
    }
    for (const char* field : {"frontGoodTiao", "perfectTiao", "backGoodTiao", "endWhiteTiao", "jiantou"})
        if (!content::Referenced(*canvas, *slider, field))
            problems.push_back(
                {where, std::string("DecorateSliderController.") + field + " names no object"});
}

// Needs only id and spoonName from the records, so both desserts' tables fit. The name is appended
// directly, so folder has to end in a slash.
template <class Table>
void CheckDecorations(const char* table, const Table& spoons, const std::string& folder,
                      std::vector<ContentProblem>& problems)
{
    for (size_t i = 0; i < spoons.size(); ++i)
    {
        const std::string where =
            std::string(table) + "[" + std::to_string(i) + "] id " + std::to_string(spoons[i].id);
        const std::string path = folder + spoons[i].spoonName;
        std::optional<nlohmann::json> root = ReadTemplate(path);
        if (!root)
            problems.push_back({where, "the decoration template \"" + path + "\" is missing"});
        else if (!HasComponent(*root, "McSpoonSetting", "origin"))
            problems.push_back(
                {where, "the decoration template \"" + path + "\" has no McSpoonSetting origin"});
    }
}
} // namespace

std::vector<ContentProblem> CheckContent(const GameData& gd)
{
    std::vector<ContentProblem> problems;
    const char* glassPath = "McGlass/glass1";
    std::optional<nlohmann::json> glass = ReadTemplate(glassPath);
    if (!glass) problems.push_back({glassPath, "the sundae cup template is missing"});
    for (size_t i = 0; i < gd.mcGlasses.size(); ++i)
    {
        const McGlasses& g = gd.mcGlasses[i];
        const std::string where = "mcGlasses[" + std::to_string(i) + "] id " + std::to_string(g.id);
        // The cup shown is the template's child number - 1, the number read from the name.
        // (0 when the name carries no number.)
        const int number =
            g.glassName.rfind("glass", 0) == 0 ? NumberText::ParseInt(g.glassName.substr(5)).value_or(0) : 0;
        // Child numbers count from 1, so "glass0" is rejected along with names that gave 0 above.
        // The texture test is skipped for these records as well.
        if (number < 1)
        {
            problems.push_back(
                {where, "glassName \"" + g.glassName + "\" is not glass followed by its number"});
            continue;
        }
        if (glass)
        {
            // If children is absent or not an array the pointer stays null, and each numbered cup
            // is then reported as not found.
            const nlohmann::json* children = glass->contains("children") && (*glass)["children"].is_array()
                                                 ? &(*glass)["children"]
                                                 : nullptr;
            // The order of the tests guards the index: with 3 children, number 4 fails the size
            // test before entry 3 is read. A child without a name counts as an empty string, which
            // cannot equal a name starting with "glass".
            const bool found =
                children && number <= static_cast<int>(children->size()) &&
                (*children)[static_cast<size_t>(number - 1)].value("name", std::string()) == g.glassName;
            if (!found)
                problems.push_back({where, std::string(glassPath) + " has no child " +
                                               std::to_string(number) + " named \"" + g.glassName + "\""});
        }
        const std::string texture = "McGlass/Textures/" + g.glassName;
        if (!engine::Resources::Find(texture, {".png", ".jpg"}))
            problems.push_back({where, "the cup texture \"" + texture + "\" is missing"});
    }
    for (size_t i = 0; i < gd.coneIceCreamGlasses.size(); ++i)
    {
        const McGlasses& g = gd.coneIceCreamGlasses[i];
        const std::string path = "ConeIceCreamGlass/" + g.glassName;
        // The container only has to be readable; nothing inside it is examined.
        if (!ReadTemplate(path))
            problems.push_back({"coneIceCreamGlasses[" + std::to_string(i) + "] id " + std::to_string(g.id),
                                "the cone container template \"" + path + "\" is missing"});
    }
    CheckDecorations("mcSpoons", gd.mcSpoons, "McSpoon/", problems);
    CheckDecorations("coneIceCreamSpoons", gd.coneIceCreamSpoons, "ConeIceCreamSpoon/", problems);
    CheckTimingBar(problems);
    return problems;
}
} // namespace decoration
