/*
 * Turns JSON descriptions into live object trees, either a whole scene or one template instance.
 * Both routes open a load on the engine, let BuildObject recurse through the description, resolve
 * the queued references and then close the load. References wait in refs_ because their targets
 * may not have been built when they are read. Each load has its own loader, so the references of a
 * nested template never mix with those of the tree around it.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

namespace engine
{
using nlohmann::json;

namespace
{
bool ReadVec3(const json& j, const char* key, Vector3& out, const JsonPlace& place)
{
    return ReadField(j, key, out, place);
}
} // namespace

SceneLoader::SceneLoader(Scene& scene, std::string source, bool isTemplate)
    : scene_(scene), source_(std::move(source)), isTemplate_(isTemplate)
{
}

// Only looks the file up; a scene that exists can still be rejected by ReadScene.
bool SceneLoader::SceneFileExists(std::string_view sceneName)
{
    return Resources::Find("scenes/" + std::string(sceneName), {".json"}).has_value();
}

std::shared_ptr<const json> SceneLoader::ReadScene(std::string_view sceneName)
{
    std::string path = "scenes/" + std::string(sceneName);
    auto text = Resources::Load<TextAsset>(path);
    if (!text) return nullptr;
    std::optional<Json> parsed = ParseJson(text->text, text->path); // logs where the text is malformed
    if (!parsed) return nullptr;
    if (!parsed->is_object() || !parsed->contains("objects") || !(*parsed)["objects"].is_array())
    {
        Log::Error("Scene " + path + " has no \"objects\" array");
        return nullptr;
    }
    return std::make_shared<const json>(std::move(*parsed));
}

bool SceneLoader::LoadSceneInto(std::string_view sceneName, Scene& scene)
{
    std::shared_ptr<const json> doc = ReadScene(sceneName);
    return doc && BuildScene(doc, scene, "scenes/" + std::string(sceneName));
}

bool SceneLoader::BuildScene(const std::shared_ptr<const json>& doc, Scene& scene, std::string_view source)
{
    // Checked here as well because the document may not have come from ReadScene. The order
    // matters: a const json must not be indexed with a key it lacks, so contains comes before [].
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array())
    {
        Log::Error("Scene " + std::string(source) + " has no \"objects\" array");
        return false;
    }
    SceneLoader loader(scene, std::string(source), false);
    Engine* e = Engine::instance;
    // The engine is optional here, unlike in Instantiate. BeginLoad and EndLoad calls nest, since
    // a "template" entry runs a complete Instantiate between them, so every BeginLoad needs its
    // EndLoad.
    if (e) e->BeginLoad();
    for (const json& obj : (*doc)["objects"])
        loader.BuildObject(doc, obj, nullptr, 0);
    // Runs after the last root is built, so an object may refer to one that comes later in the
    // file.
    loader.ResolveRefs();
    if (e) e->EndLoad();
    return true;
}

GameObject* SceneLoader::Instantiate(const std::shared_ptr<const json>& desc, Transform* parent,
                                     std::string_view source)
{
    Engine* e = Engine::instance;
    if (!e || !desc) return nullptr;
    // The instance joins its parent's scene, which need not be the active one.
    Scene* scene = parent ? parent->gameObject()->scene() : e->activeScene();
    SceneLoader loader(*scene, std::string(source), true);
    e->BeginLoad();
    // The description is passed twice: as the owner that keeps the JSON alive and as the node to
    // build from.
    GameObject* root = loader.BuildObject(desc, *desc, parent, 0);
    // ResolvePath starts from templateRoot_, so it must be set before ResolveRefs.
    loader.templateRoot_ = root;
    loader.ResolveRefs();
    e->EndLoad();
    return root;
}

// Stores the assignment for later; assign gets the target, or null if the path leads nowhere.
void SceneLoader::QueueRef(GameObject* self, std::string path, std::function<void(GameObject*)> assign)
{
    refs_.push_back({self, std::move(path), std::move(assign)});
}

// A field that is absent or of the wrong type leaves the object as it is, which is how a template
// entry keeps the template's own values unless it overrides them.
void SceneLoader::ApplyOverrides(GameObject* go, const json& desc)
{
    if (auto it = desc.find("name"); it != desc.end() && it->is_string()) go->name = it->get<std::string>();
    if (auto it = desc.find("tag"); it != desc.end() && it->is_string()) go->tag = it->get<std::string>();
    if (auto it = desc.find("layer"); it != desc.end() && it->is_number_integer()) go->layer = it->get<int>();
    Vector3 v;
    // Taken after the name is applied, so that messages about the fields below show the new name.
    std::string object = go->Path();
    const JsonPlace place{source_, object};
    if (ReadVec3(desc, "position", v, place)) go->transform()->SetLocalPosition(v);
    if (ReadVec3(desc, "rotation", v, place)) go->transform()->SetLocalEulerAngles(v);
    if (ReadVec3(desc, "scale", v, place)) go->transform()->SetLocalScale(v);
    if (auto it = desc.find("active"); it != desc.end() && it->is_boolean()) go->SetActive(it->get<bool>());
}

GameObject* SceneLoader::BuildObject(const std::shared_ptr<const json>& doc, const json& desc,
                                     Transform* parent, int depth)
{
    // The root has depth 0, so 65 levels are built. A deeper object is dropped with its subtree
    // while the rest of the tree goes on building.
    if (depth > 64)
    {
        Log::Error("Object tree too deep in " + source_);
        return nullptr;
    }
    if (!desc.is_object())
    {
        Log::Error("Malformed object description in " + source_);
        return nullptr;
    }
    GameObject* go = nullptr;
    if (auto it = desc.find("template"); it != desc.end() && it->is_string())
    {
        // A nested template: its own references resolve inside it.
        go = Prefab::Instantiate(it->get<std::string>(), parent);
        if (!go) go = GameObject::Create(it->get<std::string>(), parent); // keep the tree's shape
        if (!parent) scene_.AddRoot(go);
    }
    else
    {
        go = GameObject::Create("GameObject", parent);
        // Points at this object's own node while sharing ownership of the document; Prefab::Clone
        // rebuilds the object from it.
        go->source = std::shared_ptr<const void>(doc, &desc);
    }
    if (!parent && go->transform()->parent() == nullptr) scene_.AddRoot(go);
    ApplyOverrides(go, desc);
    if (auto comps = desc.find("components"); comps != desc.end() && comps->is_array())
    {
        for (const json& cd : *comps)
        {
            // A bad entry is logged and skipped; the object keeps its other components.
            if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
            {
                Log::Error("Component without a type on " + go->Path() + " in " + source_);
                continue;
            }
            std::string type = cd["type"].get<std::string>();
            std::unique_ptr<Component> c = ComponentRegistry::Create(type);
            if (!c)
            {
                Log::Error("Unknown component type " + type + " on " + go->Path() + " in " + source_);
                continue;
            }
            // The component is filled in before it is attached, so AttachComponent receives it
            // with its enabled flag and its directly read fields set. References it queued are
            // still open until ResolveRefs.
            Component* raw = c.get();
            if (auto en = cd.find("enabled"); en != cd.end() && en->is_boolean())
                raw->SetEnabled(en->get<bool>());
            ComponentReader reader(cd, *this, go);
            raw->Deserialize(reader);
            go->AttachComponent(std::move(c));
        }
    }
    // For a template entry these children are added to those the template itself brought.
    if (auto ch = desc.find("children"); ch != desc.end() && ch->is_array())
        for (const json& cd : *ch)
            BuildObject(doc, cd, go->transform(), depth + 1);
    return go;
}

// "/A/B" starts at the active scene's roots, even from inside a template. Without the slash, "A/B"
// in a template means child A of the template root, so the root's own name is left out; in a
// scene, A is itself a root.
GameObject* SceneLoader::ResolvePath(const std::string& path) const
{
    if (!path.empty() && path[0] == '/')
    {
        Scene* s = Engine::instance ? Engine::instance->activeScene() : nullptr;
        return s ? s->Find(std::string_view(path).substr(1)) : nullptr;
    }
    if (isTemplate_)
    {
        if (!templateRoot_) return nullptr;
        if (path.empty() || path == ".") return templateRoot_;
        Transform* t = templateRoot_->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    return scene_.Find(path);
}

void SceneLoader::ResolveRefs()
{
    // Each assign is called even when the target is null. It must not queue further references,
    // because growing refs_ would invalidate this loop.
    for (PendingRef& r : refs_)
    {
        GameObject* target = ResolvePath(r.path);
        if (!target) Log::Error("Reference " + r.path + " on " + r.self->Path() + " not found in " + source_);
        r.assign(target);
    }
    refs_.clear();
}
} // namespace engine
