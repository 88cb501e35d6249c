#include "engine/render/RenderSystem.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Dump.h"
#include "engine/platform/EngineSetup.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine
{
namespace
{
// Drawing comes last among the modules: the interface and audio systems come with it.
[[maybe_unused]] const bool installed =
    EngineSetup::Register(100, [](Engine& e, bool headless) { RenderSystem::Install(e, headless); });

// What drawing cost, frame by frame. Headless draws nothing and the wall clock would make two runs' dumps
// differ, so there it only counts the frames.
[[maybe_unused]] const bool dumped =
    Dump::Register("render",
                   []() -> nlohmann::json
                   {
                       RenderSystem* rs = RenderSystem::instance;
                       if (!rs) return nullptr;
                       if (rs->isHeadless())
                           return {{"backend", rs->backend().name()}, {"frames", rs->framesRendered()}};
                       nlohmann::json out = rs->stats().ToJson(true, true);
                       out["backend"] = rs->backend().name();
                       return out;
                   });

struct Collected
{
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> effects;
};

void Collect(GameObject* go, Collected& out)
{
    if (!go->activeSelf() || go->isDestroyed()) return;
    for (const auto& c : go->components())
    {
        Component* comp = c.get();
        if (comp->isDestroyed() || !comp->enabled()) continue;
        if (auto* m = dynamic_cast<MeshRenderer*>(comp))
        {
            MeshFilter* f = m->filter();
            if (f && f->sharedMesh && f->sharedMesh->vertexCount() > 0) out.meshes.push_back(m);
        }
        else if (auto* l = dynamic_cast<LineRenderer*>(comp))
            out.lines.push_back(l);
        else if (auto* p = dynamic_cast<ParticleSystem*>(comp))
        {
            if (p->particleCount() > 0) out.effects.push_back(p);
        }
    }
    for (Transform* t : go->transform()->children())
        Collect(t->gameObject(), out);
}
} // namespace

RenderSystem* RenderSystem::Install(Engine& engine, bool headless)
{
    if (auto* s = engine.GetSystem<RenderSystem>()) return s;
    UISystem::Install(engine);
    AudioSystem::Install(engine, headless);
    std::unique_ptr<RenderBackend> backend = EngineSetup::CreateRenderBackend(headless);
    return engine.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend))
{
    instance = this;
}

RenderSystem::~RenderSystem()
{
    if (instance == this) instance = nullptr;
}

RenderFrame RenderSystem::BuildFrame() const
{
    RenderFrame frame;
    frame.screenWidth = Screen::width;
    frame.screenHeight = Screen::height;
    frame.sun = Light::Sun();
    frame.ambient = RenderSettings::ambientLight;
    Engine* e = Engine::instance;
    if (!e) return frame;
    Collected all;
    for (Scene* s : {e->activeScene(), e->persistentScene()})
        if (s)
            for (GameObject* r : s->roots())
                Collect(r, all);

    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cams)
    {
        CameraPass pass;
        pass.camera = c;
        Vector3 eye = c->transform()->position();
        for (MeshRenderer* m : all.meshes)
        {
            if (!c->SeesLayer(m->gameObject()->layer)) continue;
            (m->MaterialFor(0).isTransparent() ? pass.transparent : pass.opaque).push_back(m);
        }
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                         [](MeshRenderer* a, MeshRenderer* b)
                         { return a->MaterialFor(0).renderQueue < b->MaterialFor(0).renderQueue; });
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                         [&](MeshRenderer* a, MeshRenderer* b)
                         {
                             if (a->MaterialFor(0).renderQueue != b->MaterialFor(0).renderQueue)
                                 return a->MaterialFor(0).renderQueue < b->MaterialFor(0).renderQueue;
                             return Vector3::Distance(a->bounds().center, eye) >
                                    Vector3::Distance(b->bounds().center, eye);
                         });
        for (LineRenderer* l : all.lines)
            if (c->SeesLayer(l->gameObject()->layer)) pass.lines.push_back(l);
        for (ParticleSystem* p : all.effects)
            if (c->SeesLayer(p->gameObject()->layer)) pass.effects.push_back(p);
        if (auto* fluid = c->GetComponent<FluidRenderer>(); fluid && fluid->enabled())
            pass.particles = fluid->LiveRenderers();
        frame.passes.push_back(std::move(pass));
    }
    if (collectInterface) collectInterface(frame);
    return frame;
}

void RenderSystem::Render()
{
    RenderFrame frame = BuildFrame();
    backend_->Draw(frame);
    ++framesRendered_;
    if (backend_->isGpu())
        stats_.Add(backend_->lastFrameStats(), Engine::instance ? Engine::instance->frame() : framesRendered_,
                   std::chrono::steady_clock::now());
}
} // namespace engine
