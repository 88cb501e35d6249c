/*
 * Checks the pot tables against the level scene and the picture files, and returns each mismatch
 * as a problem entry instead of stopping at the first. For popsicle and cyclone pots it reads the
 * scene JSON, follows the driver's references to their container objects, and tests that a pot's
 * id is a valid child index there. Templates are expanded on the way, because a container's
 * children may come from a template file. Taiyaki pots have no machine check; their pan texture is
 * looked up by id. The shop pictures of all three tables are checked last, whether or not the
 * scene could be read.
 */
#include "desserts/PotContent.h"

#include "engine/resources/Resources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace pots
{
namespace
{
using nlohmann::json;

// Returns nullopt both when the file is not found and when it does not parse; the parser is told
// not to throw, so bad JSON arrives as a discarded value.
std::optional<json> ReadJson(const std::string& path)
{
    std::optional<std::filesystem::path> file = engine::Resources::Find(path, {".json"});
    if (!file) return std::nullopt;
    std::ifstream in(*file);
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

/// An object of a scene description with the template it stands for merged in: its name and children
/// are the description's, or the template root's where the description has none.
struct Node
{
    std::string name;
    std::vector<json> children;
};

// desc must be an object, as value() throws on other JSON types; callers test this first.
Node Expand(const json& desc, int depth = 0)
{
    Node n;
    n.name = desc.value("name", std::string());
    // The depth limit ends the recursion when templates refer to each other in a circle.
    if (auto t = desc.find("template"); t != desc.end() && t->is_string() && depth < 16)
        if (std::optional<json> file = ReadJson(t->get<std::string>());
            file && file->contains("root") && (*file)["root"].is_object())
        {
            Node inner = Expand((*file)["root"], depth + 1);
            if (n.name.empty()) n.name = inner.name;
            n.children = std::move(inner.children);
        }
    // Own children go after the template's, and this order decides machine numbers: with 3 from
    // the template, the first own child has index 3.
    if (auto ch = desc.find("children"); ch != desc.end() && ch->is_array())
        for (const json& c : *ch)
            n.children.push_back(c);
    return n;
}

/// The description of the object at a scene path ("GameScene/McEmitterMachine/CyclonePotParts"), looking
/// through templates; the first match wins, as the scene's own search does.
std::optional<Node> Resolve(const std::vector<json>& roots, std::string_view path)
{
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const json& r : roots)
    {
        if (!r.is_object()) continue;
        Node n = Expand(r);
        if (n.name != head) continue;
        if (slash == std::string_view::npos) return n;
        // A name match whose subtree lacks the rest of the path does not end the search; the next
        // sibling of that name is tried. For "A/B/C", "A" is matched here and "B/C" is passed
        // down.
        if (std::optional<Node> found = Resolve(n.children, path.substr(slash + 1))) return found;
    }
    return std::nullopt;
}

/// The reference paths of one field of the level scene's driver (a single reference or a list).
std::vector<std::string> DriverRefs(const json& scene, const char* field)
{
    std::vector<std::string> out;
    if (!scene.contains("objects") || !scene["objects"].is_array()) return out;
    for (const json& o : scene["objects"])
        if (o.is_object() && o.contains("components") && o["components"].is_array())
            for (const json& c : o["components"])
            {
                // Only components on top-level scene objects are looked at, not those on nested
                // children.
                if (!c.is_object() || c.value("type", std::string()) != "GameManager" || !c.contains(field))
                    continue;
                const json& v = c[field];
                auto add = [&](const json& r)
                {
                    // Entries without a string "ref", such as null, are dropped without a report.
                    if (r.is_object() && r.contains("ref") && r["ref"].is_string())
                        out.push_back(r["ref"].get<std::string>());
                };
                if (v.is_array())
                    for (const json& r : v)
                        add(r);
                else
                    add(v);
            }
    return out;
}

template <class Table>
void CheckMachines(const char* table, const Table& pots, const json& scene, const char* field,
                   std::vector<ContentProblem>& problems)
{
    std::vector<std::string> refs = DriverRefs(scene, field);
    if (refs.empty())
        problems.push_back({"scenes/IndexScene", std::string("the level driver names no ") + field});
    std::vector<json> roots = scene.contains("objects") && scene["objects"].is_array()
                                  ? scene["objects"].get<std::vector<json>>()
                                  : std::vector<json>{};
    for (const std::string& ref : refs)
    {
        std::optional<Node> container = Resolve(roots, ref);
        if (!container)
        {
            problems.push_back(
                {"scenes/IndexScene", std::string(field) + " " + ref + " is not in the scene"});
            // One report per missing container is enough; going on would dereference an empty
            // optional.
            continue;
        }
        for (size_t i = 0; i < pots.size(); ++i)
        {
            // The level shows the machine whose child index is the pot's number.
            int id = pots[i].id;
            // With 4 children, ids 0 to 3 pass and 4 is reported. The row number i is only for the
            // message, since the id need not equal it.
            if (id < 0 || id >= static_cast<int>(container->children.size()))
                problems.push_back(
                    {std::string(table) + "[" + std::to_string(i) + "] id " + std::to_string(id),
                     ref + " has no machine " + std::to_string(id)});
        }
    }
}

template <class Table>
void CheckPictures(const char* table, const Table& pots, std::vector<ContentProblem>& problems)
{
    // Each pot needs two pictures, so one row can yield two problems: iconName "x" needs both "x"
    // and "x_lock".
    for (size_t i = 0; i < pots.size(); ++i)
        for (const char* suffix : {"", "_lock"})
        {
            std::string path = "UnlockPrefab/Pot/" + pots[i].iconName + suffix;
            if (!engine::Resources::Find(path, {".png"}))
                problems.push_back(
                    {std::string(table) + "[" + std::to_string(i) + "] id " + std::to_string(pots[i].id),
                     "the shop picture \"" + path + "\" is missing"});
        }
}
} // namespace

std::vector<ContentProblem> CheckContent(const GameData& gd)
{
    std::vector<ContentProblem> problems;
    std::optional<json> scene = ReadJson("scenes/IndexScene");
    if (!scene)
        problems.push_back({"scenes/IndexScene", "the level scene is missing or malformed"});
    else
    {
        CheckMachines("popsiclePot", gd.popsiclePot, *scene, "popsiclePotParts", problems);
        CheckMachines("cyclonePot", gd.cyclonePot, *scene, "cyclonePotParts", problems);
    }
    // Id 3, for example, needs "Pot/3_kaoguo".
    for (size_t i = 0; i < gd.taiyakiPot.size(); ++i)
    {
        const Pot& p = gd.taiyakiPot[i];
        if (p.id <= 0) continue; // pan 0 is the pan's own look
        std::string path = "Pot/" + std::to_string(p.id) + "_kaoguo";
        if (!engine::Resources::Find(path, {".png"}))
            problems.push_back({"taiyakiPot[" + std::to_string(i) + "] id " + std::to_string(p.id),
                                "the pan texture \"" + path + "\" is missing"});
    }
    CheckPictures("popsiclePot", gd.popsiclePot, problems);
    CheckPictures("taiyakiPot", gd.taiyakiPot, problems);
    CheckPictures("cyclonePot", gd.cyclonePot, problems);
    return problems;
}
} // namespace pots
