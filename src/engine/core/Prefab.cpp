/*
 * Builds object trees from JSON templates and copies existing objects. Instantiate loads a
 * template and hands its description to SceneLoader, which calls back into Instantiate for
 * templates named inside it. Clone rebuilds from the description an object came from, or copies
 * the bare tree when there is none. The .json loader must be registered before a template is
 * looked up, so both path-based entry points call EnsureLoader first.
 */
#include "engine/core/Prefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

namespace engine
{
using nlohmann::json;

namespace
{
// SceneLoader's own depth limit starts again at 0 for each template, so it cannot stop templates
// that include each other; this limit does.
constexpr int kMaxNesting = 16;

void EnsureLoader()
{
    // The function-local static runs the lambda on the first call only, so the loader is
    // registered once.
    static const bool registered = []
    {
        Resources::RegisterLoader<TemplateAsset>(
            {".json"},
            [](const std::filesystem::path& file, std::string_view path) -> std::shared_ptr<TemplateAsset>
            {
                auto text = Resources::TryLoad<TextAsset>(path);
                if (!text) return nullptr;
                std::optional<Json> parsed = ParseJson(text->text, file.string()); // logs the fault
                if (!parsed) return nullptr;
                json doc = std::move(*parsed);
                auto asset = std::make_shared<TemplateAsset>();
                if (doc.is_object() && doc.contains("root"))
                {
                    auto whole = std::make_shared<const json>(std::move(doc));
                    // The aliasing pointer refers to the "root" node but shares ownership of the
                    // whole document, so the node stays valid without being copied.
                    asset->root = std::shared_ptr<const json>(whole, &(*whole)["root"]);
                }
                else
                    asset->root = std::make_shared<const json>(std::move(doc));
                return asset;
            });
        return true;
    }();
    (void)registered;
}
} // namespace

GameObject* Prefab::Instantiate(std::string_view path, Transform* parent)
{
    EnsureLoader();
    // A template that names itself (directly or through others) would nest for ever.
    static int nesting = 0;
    if (nesting >= kMaxNesting)
    {
        Log::Error("Template " + std::string(path) + " nests more than " + std::to_string(kMaxNesting) +
                   " templates deep (does it include itself?)");
        return nullptr;
    }
    auto asset = Resources::Load<TemplateAsset>(path);
    if (!asset || !asset->root) return nullptr;
    // Counts the calls in progress, not the total: sixteen may be open at once, and one more is
    // refused.
    ++nesting;
    GameObject* go = SceneLoader::Instantiate(asset->root, parent, path);
    --nesting;
    return go;
}

bool Prefab::Exists(std::string_view path)
{
    EnsureLoader();
    return Resources::Exists<TemplateAsset>(path);
}

namespace
{
GameObject* BareCopy(const GameObject* src, Transform* parent)
{
    GameObject* go = GameObject::Create(src->name, parent);
    go->tag = src->tag;
    go->layer = src->layer;
    go->transform()->SetLocalPosition(src->transform()->localPosition());
    go->transform()->SetLocalRotation(src->transform()->localRotation());
    go->transform()->SetLocalScale(src->transform()->localScale());
    for (Transform* c : src->transform()->children())
        BareCopy(c->gameObject(), go->transform());
    go->SetActive(src->activeSelf());
    return go;
}
} // namespace

GameObject* Prefab::Clone(const GameObject* original, Transform* parent, bool worldPositionStays)
{
    GameObject* go = nullptr;
    if (original->source)
    {
        auto desc = std::static_pointer_cast<const json>(original->source);
        // This is a fresh build, so run-time changes to the original's tree are not carried over;
        // only its name and placement are taken from it below.
        go = SceneLoader::Instantiate(desc, parent, original->name);
    }
    else
    {
        if (!original->components().empty())
            Log::Warning("Instantiate of " + original->name + " copies its tree but not its components");
        go = BareCopy(original, parent);
    }
    if (!go) return nullptr;
    go->name = original->name + "(Clone)";
    // With an original at local (1,0,0) under an unrotated, unscaled parent at (5,0,0), a clone
    // without a parent lands at (6,0,0) when this is true and at (1,0,0) when it is false.
    if (worldPositionStays)
    {
        go->transform()->SetPosition(original->transform()->position());
        go->transform()->SetRotation(original->transform()->rotation());
    }
    else
    {
        go->transform()->SetLocalPosition(original->transform()->localPosition());
        go->transform()->SetLocalRotation(original->transform()->localRotation());
    }
    go->transform()->SetLocalScale(original->transform()->localScale());
    return go;
}
} // namespace engine
