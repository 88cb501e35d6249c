// What the taiyaki's records imply in the resource folders: for every model its pan halves, baked cake,
// degree pictures, cross-section map and slice clip; for every bake limit its progress bar; for every
// recipe its target picture; the emitter and the level scene's jar.
#include "data/ContentChecker.h"
#include "data/RegionDescription.h"
#include "engine/json/Json.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace
{
using Folders = ContentChecker::Folders;
using Problems = std::vector<ContentProblem>;
using nlohmann::json;

// Tries the folders in their given order and returns the first hit, so an earlier folder hides a
// file of the same name in a later one.
std::optional<std::filesystem::path> Find(const Folders& folders, const std::string& path, const char* ext)
{
    for (const std::filesystem::path& f : folders)
        if (std::filesystem::exists(f / (path + ext))) return f / (path + ext);
    return std::nullopt;
}

std::optional<json> ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw. An
    // empty or unopened file reads as empty text and ends the same way, as nullopt.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

/// Every component type in an object and its descendants, counted.
void CollectComponents(const json& object, std::multiset<std::string>& types, std::set<std::string>& names)
{
    if (!object.is_object()) return;
    if (object.contains("name") && object["name"].is_string())
        names.insert(object["name"].get<std::string>());
    if (auto it = object.find("components"); it != object.end() && it->is_array())
        for (const json& c : *it)
            if (c.is_object() && c.contains("type") && c["type"].is_string()) types.insert(c["type"]);
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (const json& child : *it)
            CollectComponents(child, types, names);
}

// Looks at the object's own components only, not its children's, which is how the checks below
// insist on the root.
bool HasComponent(const json& object, const std::string& type)
{
    if (auto it = object.find("components"); it != object.end() && it->is_array())
        for (const json& c : *it)
            if (c.is_object() && c.value("type", std::string()) == type) return true;
    return false;
}

// Counts by name ending, so BoxCollider and MeshCollider both count. The multiset keeps repeats,
// so two BoxColliders give 2.
size_t Colliders(const std::multiset<std::string>& types)
{
    size_t n = 0;
    for (const std::string& t : types)
        if (t.size() >= 8 && t.compare(t.size() - 8, 8, "Collider") == 0) ++n;
    return n;
}

// One pass over the game data. The checks append to problems_ and carry on, so a single run can
// report many problems. The data and folders are held by reference and must outlive the object.
class Rules
{
public:
    Rules(const GameData& gd, const Folders& folders) : gd_(gd), folders_(folders) {}

    Problems Run()
    {
        for (size_t i = 0; i < gd_.snapperBakeModels.size(); ++i)
            CheckModel(i);
        for (size_t i = 0; i < gd_.snapperBakeMouldLimits.size(); ++i)
            Need("snapperBakeMouldLimits[" + std::to_string(i) + "]",
                 "SnapperBakeProgressTexture/" + std::to_string(gd_.snapperBakeMouldLimits[i].id), ".png");
        for (size_t i = 0; i < gd_.snapperBakeLevelDatas.size(); ++i)
            Need("snapperBakeLevelDatas[" + std::to_string(i) + "]",
                 "TargetSnapperBakePrefab/" + gd_.snapperBakeLevelDatas[i].targetIconName, ".json");
        // The emitter and the jar are shared by the models, so data without models does not need
        // them.
        if (!gd_.snapperBakeModels.empty())
        {
            CheckEmitter();
            CheckJar();
        }
        // A member is not moved implicitly on return, hence the explicit move. It gives the list
        // away, so an object serves one run.
        return std::move(problems_);
    }

private:
    void Add(const std::string& where, const std::string& message) { problems_.push_back({where, message}); }

    // Records a missing resource itself and also returns the path found, so callers that only need
    // the file to exist can ignore the result.
    std::optional<std::filesystem::path> Need(const std::string& where, const std::string& path,
                                              const char* ext)
    {
        auto file = Find(folders_, path, ext);
        if (!file) Add(where, "the resource \"" + path + "\" is missing");
        return file;
    }

    // An empty result means the problem, missing file or bad JSON, is already recorded; callers
    // just skip the checks that need the content.
    std::optional<json> NeedJson(const std::string& where, const std::string& path)
    {
        auto file = Need(where, path, ".json");
        if (!file) return std::nullopt;
        auto doc = ReadJson(*file);
        if (!doc) Add(where, "the resource \"" + path + "\" is not JSON");
        return doc;
    }

    void CheckModel(size_t i)
    {
        const SnapperBakeModel& m = gd_.snapperBakeModels[i];
        std::string where = "snapperBakeModels[" + std::to_string(i) + "] id " + std::to_string(m.id);
        const std::string& name = m.modelName;
        // The cross-section map is named without the word "Model": a model named "Model3" with
        // section type 2 needs "3_2.png". A name without that word is used whole.
        std::string number = name;
        if (auto at = number.find("Model"); at != std::string::npos) number.erase(at, 5);

        if (auto pan = NeedJson(where, "SnapperBakeModelPrefab/" + name))
        {
            // Indexing a JSON object that lacks "root" adds a null there. The helpers find nothing
            // in a null, so the component checks below report it as a root without components.
            const json& root = (*pan)["root"];
            std::multiset<std::string> types;
            std::set<std::string> names;
            CollectComponents(root, types, names);
            if (!HasComponent(root, "ModelController"))
                Add(where, "SnapperBakeModelPrefab/" + name + " has no ModelController on its root");
            // The marker names come from the model's own region text and may sit at any depth of
            // the pan. When the text does not parse, the marker check is skipped.
            if (auto regions = RegionDescription::Parse(m.param_))
                for (const std::string& marker : regions->markers)
                    if (!names.contains(marker))
                        Add(where, std::string("SnapperBakeModelPrefab/")
                                       .append(name)
                                       .append(" has no marker named ")
                                       .append(marker));
        }
        Need(where, "SnapperBakeModelBPrefab/" + name, ".json");
        if (auto cake = NeedJson(where, "SnapperBakePrefab/" + name))
        {
            const json& root = (*cake)["root"];
            std::multiset<std::string> types;
            std::set<std::string> names;
            CollectComponents(root, types, names);
            if (!HasComponent(root, "MeshSliceable") && !HasComponent(root, "AsyncMeshSliceable"))
                Add(where, "SnapperBakePrefab/" + name + " has no sliceable on its root");
            if (!HasComponent(root, "SnapperBakeSetting"))
                Add(where, "SnapperBakePrefab/" + name + " has no SnapperBakeSetting on its root");
            // Counted over the whole cake, root and descendants together, so a second collider on
            // a child is reported as well as none at all.
            if (Colliders(types) != 1)
                Add(where, "SnapperBakePrefab/" + name +
                               " needs exactly one collider for the slicing ray, has " +
                               std::to_string(Colliders(types)));
        }
        for (const char* degree : {"_0", "_1", "_2", "_Normal"})
            Need(where, "SpritePrefab/SnapperBakeDegree/" + name + degree, ".png");
        Need(where, "SnapperBakePrefab/Textures/" + number + "_" + std::to_string(m.sectionTextureType),
             ".png");
        if (auto clip = NeedJson(where, "SnapperBakePrefab/Animation/" + name))
        {
            // The set holds the object path of every curve in the clip. A half counts as moved
            // only if a path is exactly its name; a curve on something beneath "Head" does not
            // count.
            std::set<std::string> paths;
            if (auto it = clip->find("curves"); it != clip->end() && it->is_array())
                for (const json& c : *it)
                    if (c.is_object()) paths.insert(c.value("path", std::string()));
            for (const char* half : {"Head", "Tail"})
                if (!paths.contains(half))
                    Add(where, "SnapperBakePrefab/Animation/" + name + " moves no half named " + half);
        }
    }

    void CheckEmitter()
    {
        const std::string where = "EmitterPrefab/SnapperBakeEmitter";
        if (auto emitter = NeedJson("snapperBakeModels", where))
        {
            const json& root = (*emitter)["root"];
            for (const char* type : {"PourEmitter", "EmitterEnhancer"})
                if (!HasComponent(root, type)) Add(where, std::string("has no ") + type + " on its root");
        }
    }

    /// The level scene's taiyaki jar: the driver's reference resolves to an object with an emitter outlet.
    void CheckJar()
    {
        const std::string where = "scenes/IndexScene";
        auto scene = NeedJson("snapperBakeModels", where);
        if (!scene || !scene->contains("objects") || !(*scene)["objects"].is_array()) return;
        // Only the scene's root objects are searched for the GameManager. If several name a jar,
        // the last one read wins.
        std::string ref;
        for (const json& root : (*scene)["objects"])
            if (auto it = root.find("components"); root.is_object() && it != root.end() && it->is_array())
                for (const json& c : *it)
                    if (c.is_object() && c.value("type", std::string()) == "GameManager" &&
                        c.contains("jiangLiaoGuanSnapper") && c["jiangLiaoGuanSnapper"].is_object())
                        ref = c["jiangLiaoGuanSnapper"].value("ref", std::string());
        if (ref.empty())
        {
            Add(where, "the GameManager names no jiangLiaoGuanSnapper jar");
            return;
        }
        // Splits the reference at its slashes: "A/B/C" gives the steps A, B and C. The last piece
        // ends at the string's end, which puts start past it and stops the loop. As ref is not
        // empty here, there is at least one step.
        std::vector<std::string> steps;
        for (size_t start = 0, end; start <= ref.size(); start = end + 1)
        {
            end = ref.find('/', start);
            if (end == std::string::npos) end = ref.size();
            steps.push_back(ref.substr(start, end - start));
        }
        const json* found = nullptr;
        // Follows the steps down the tree, with k the step this object must match. It is a
        // std::function so that it can call itself.
        std::function<void(const json&, size_t)> walk = [&](const json& o, size_t k)
        {
            if (found || !o.is_object() || o.value("name", std::string()) != steps[k]) return;
            if (k + 1 == steps.size())
            {
                // Points into the parsed scene, which must stay alive and unchanged until the
                // outlet check below is done.
                found = &o;
                return;
            }
            // Every child is tried, so among siblings of the same name one that lacks the rest of
            // the path does not end the search.
            if (auto it = o.find("children"); it != o.end() && it->is_array())
                for (const json& child : *it)
                    walk(child, k + 1);
        };
        for (const json& root : (*scene)["objects"])
            walk(root, 0);
        if (!found)
        {
            Add(where, "the jar " + ref + " is not in the scene");
            return;
        }
        // The outlet must be a direct child of the jar; one nested deeper is not found.
        bool hasOutlet = false;
        if (auto it = found->find("children"); it != found->end() && it->is_array())
            for (const json& child : *it)
                hasOutlet |= child.is_object() && child.value("name", std::string()) == "EmitterOutlet";
        if (!hasOutlet) Add(where, "the jar " + ref + " has no child named EmitterOutlet");
    }

    const GameData& gd_;
    const Folders& folders_;
    Problems problems_;
};

// The rule registers itself when the program's static objects are initialised; the variable exists
// only to make that call, hence the attribute. Each check builds a fresh Rules, so no problems
// carry over from an earlier run.
[[maybe_unused]] const bool registered = ContentChecker::RegisterResourceRule(
    [](const GameData& gd, const Folders& folders) { return Rules(gd, folders).Run(); });
} // namespace
