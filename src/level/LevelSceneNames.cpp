/*
 * Ties object names in the level scene to the SceneRefs fields they fill, and checks that the
 * content supplies them. One table drives both halves: Resolve walks the live scene's roots and
 * writes the pointers, while CheckContent reads the JSON on disk, follows templates through
 * Collect and compares the gathered names. A name added to the table is therefore both resolved
 * and checked.
 */
#include "level/LevelSceneNames.h"

#include "data/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <set>
#include <string>

using nlohmann::json;

namespace levelscene
{
const std::vector<Name>& Names()
{
    // Each entry holds a pointer to member, not an object's address, so the one table serves
    // whichever SceneRefs is passed in.
    static const std::vector<Name> names{
        {"closeFx", &SceneRefs::closeFx},
        {"douDongFx", &SceneRefs::douDongFx},
        {"mubiaoxuegao", &SceneRefs::mubiaoxuegao},
        {"dianji1", &SceneRefs::dianji1},
        {"dianji2", &SceneRefs::dianji2},
        {"g1", &SceneRefs::g1},
        {"g2", &SceneRefs::g2},
        {"Bucket", &SceneRefs::Bucket},
        {"SliceSnapperBakeFx", &SceneRefs::SliceSnapperBakeFx},
    };
    return names;
}

void Resolve(const engine::Scene& scene, SceneRefs& refs)
{
    for (const Name& n : Names())
    {
        engine::GameObject* found = nullptr;
        for (engine::GameObject* root : scene.roots())
        {
            if (!root || root->isDestroyed()) continue;
            // The search below a root is tried only when the root's own name differs; the first
            // root with a match wins.
            if (root->name == n.name)
                found = root;
            else if (engine::Transform* t = root->transform()->FindDeep(n.name))
                found = t->gameObject();
            if (found) break;
        }
        // Written even when nothing was found, so a pointer from an earlier scene can't linger in
        // the field.
        refs.*n.field = found;
        if (!found) engine::Log::Error(std::string("The level scene has no object named ") + n.name);
    }
}

namespace
{
/// The names of an object description and of everything under it, templates followed (to a depth of 16, as
/// the template loader allows).
void Collect(const json& desc, std::set<std::string>& names, std::vector<ContentProblem>& problems, int depth)
{
    // Children and templates each add a level, so a template that names itself ends after depth 16
    // instead of recursing forever.
    if (!desc.is_object() || depth > 16) return;
    if (auto it = desc.find("name"); it != desc.end() && it->is_string())
        names.insert(it->get<std::string>());
    if (auto it = desc.find("template"); it != desc.end() && it->is_string())
    {
        std::string path = it->get<std::string>();
        std::optional<std::filesystem::path> file = engine::Resources::Find(path, {".json"});
        // Exceptions are off: malformed text gives a discarded value and an unfound file a null
        // one, and both become a problem below.
        json doc = file ? json::parse(std::ifstream(*file), nullptr, false) : json();
        if (doc.is_discarded() || doc.is_null())
            problems.push_back(
                {"scenes/" + std::string(Scenes::INDEX_SCENE), "template " + path + " does not load"});
        else
            Collect(doc.contains("root") ? doc["root"] : doc, names, problems, depth + 1);
    }
    if (auto it = desc.find("children"); it != desc.end() && it->is_array())
        for (const json& child : *it)
            Collect(child, names, problems, depth + 1);
}
} // namespace

std::vector<ContentProblem> CheckContent()
{
    std::vector<ContentProblem> problems;
    std::string where = "scenes/" + std::string(Scenes::INDEX_SCENE);
    std::optional<std::filesystem::path> file = engine::Resources::Find(where, {".json"});
    json doc = file ? json::parse(std::ifstream(*file), nullptr, false) : json();
    // Returning here gives one problem for an unreadable scene rather than another for every name
    // in the table.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    {
        problems.push_back({where, "the level scene does not load"});
        return problems;
    }
    std::set<std::string> names;
    for (const json& object : doc["objects"])
        Collect(object, names, problems, 0);
    for (const Name& n : Names())
        if (!names.count(n.name))
            problems.push_back({where, std::string("no object named ") + n.name +
                                           " in the scene or its templates; the level looks it up by name"});
    return problems;
}
} // namespace levelscene
