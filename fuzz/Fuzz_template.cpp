// A scene or template description, built with every game component registered, woken, stepped for a few
// frames and destroyed, as a template instantiated during play would be.
#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/json/Json.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietLog();
    static engine::Engine* engine = []
    {
        fuzz::UseShippedResources();
        engine::LaunchOptions::headless = true;
        engine::PreferenceStore::OpenInMemory();
        auto* e = new engine::Engine();
        engine::EngineSetup::InstallAll(*e, true);
        engine::Engine::RegisterBuiltinScene("FuzzScene", [](engine::Scene&) {});
        e->LoadSceneNow("FuzzScene");
        return e;
    }();
    std::optional<engine::Json> doc = engine::ParseJson(fuzz::Text(data, size), "fuzz");
    if (!doc) return 0;
    std::shared_ptr<const engine::Json> desc;
    if (doc->is_object() && doc->contains("root"))
        desc = std::make_shared<const engine::Json>((*doc)["root"]);
    else
        desc = std::make_shared<const engine::Json>(std::move(*doc));
    engine::SceneLoader::Instantiate(desc, nullptr, "fuzz");
    for (int i = 0; i < 3; ++i)
        engine->Step(1.0f / 30.0f);
    // Whatever the components spawned goes too, so the next input starts from an empty scene.
    engine->LoadSceneNow("FuzzScene");
    return 0;
}
