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
#include "engine/render/RenderTexture.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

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

// Gathered once per frame and shared by all cameras; layer filtering happens later because it
// differs from camera to camera.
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
/// The six planes of a camera's view volume, pointing inwards (a, b, c, d with ax + by + cz + d >= 0 inside).
struct Frustum
{
    Vector4 planes[6];

    explicit Frustum(const Matrix4x4& viewProj)
    {
        auto row = [&](int r)
        { return Vector4(viewProj(r, 0), viewProj(r, 1), viewProj(r, 2), viewProj(r, 3)); };
        Vector4 w = row(3);
        for (size_t axis = 0; axis < 3; ++axis)
        {
            Vector4 a = row(static_cast<int>(axis));
            planes[2 * axis] = {w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w};
            planes[2 * axis + 1] = {w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w};
        }
    }
    /// False only when the box lies wholly outside one plane (a box near a corner may still pass).
    bool MayShow(const Bounds& b) const
    {
        for (const Vector4& p : planes)
        {
            float reach =
                std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
        }
        return true;
    }
};

bool ListShows(const DrawList2D& list, const Texture* t)
{
    for (const Batch2D& b : list.batches)
        if (b.texture.get() == t && b.indexCount > 0) return true;
    return false;
}

/// Whether anything drawn this frame shows the texture: an interface list or the material of a renderer
/// (seen by any camera, to be safe).
bool IsShown(const RenderFrame& frame, const Collected& all, const Texture* t)
{
    for (const DrawList2D* list : frame.overlays)
        if (ListShows(*list, t)) return true;
    for (const CameraPass& pass : frame.passes)
        for (const DrawList2D* list : pass.worldCanvases)
            if (ListShows(*list, t)) return true;
    auto samples = [t](const Renderer& r)
    {
        for (const auto& m : r.sharedMaterials())
            if (m && m->UsesTexture(t)) return true;
        return false;
    };
    for (const MeshRenderer* m : all.meshes)
        if (samples(*m)) return true;
    for (const LineRenderer* l : all.lines)
        if (samples(*l)) return true;
    return false;
}

/// A mesh with what its order is decided by, worked out once a camera.
struct SortKey
{
    MeshRenderer* renderer;
    int queue;
    float distance;
};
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
    // A newer system may have taken over the pointer, and destroying an older one must not clear
    // it.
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
        // What lies wholly outside the view is not submitted; opaque meshes go front to back so that the
        // depth test spares the pixels behind them, transparent ones back to front.
        Frustum view(c->projectionMatrix() * c->worldToCameraMatrix());
        std::vector<SortKey> opaque, transparent;
        for (MeshRenderer* m : all.meshes)
        {
            if (!c->SeesLayer(m->gameObject()->layer)) continue;
            Bounds b = m->bounds();
            if (!view.MayShow(b)) continue;
            const Material& first = m->MaterialFor(0);
            SortKey key{m, first.renderQueue, Vector3::Distance(b.center, eye)};
            (first.isTransparent() ? transparent : opaque).push_back(key);
        }
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const SortKey& a, const SortKey& b)
                         { return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance; });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const SortKey& a, const SortKey& b)
                         { return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance; });
        for (const SortKey& k : opaque)
            pass.opaque.push_back(k.renderer);
        for (const SortKey& k : transparent)
            pass.transparent.push_back(k.renderer);
        for (LineRenderer* l : all.lines)
            if (c->SeesLayer(l->gameObject()->layer)) pass.lines.push_back(l);
        for (ParticleSystem* p : all.effects)
            if (c->SeesLayer(p->gameObject()->layer)) pass.effects.push_back(p);
        if (auto* fluid = c->GetComponent<FluidRenderer>(); fluid && fluid->enabled())
            pass.particles = fluid->LiveRenderers();
        frame.passes.push_back(std::move(pass));
    }
    if (collectInterface) collectInterface(frame);
    // A camera that draws into a texture nothing shows this frame is left out (the level's food camera
    // fills a picture no panel displays; the target picture's camera works only while the picture is up).
    // It draws again in the first frame that shows its texture, before the interface that shows it.
    frame.passes.erase(std::remove_if(frame.passes.begin(), frame.passes.end(),
                                      [&](const CameraPass& pass)
                                      {
                                          const Texture* target = pass.camera->targetTexture.get();
                                          return target && !IsShown(frame, all, target);
                                      }),
                       frame.passes.end());
    return frame;
}

void RenderSystem::Render()
{
    // Nothing is seen headless: what each camera would draw is not worked out there.
    static const RenderFrame nothing;
    if (!backend_->isGpu())
    {
        backend_->Draw(nothing);
        ++framesRendered_;
        return;
    }
    RenderFrame frame = BuildFrame();
    backend_->Draw(frame);
    ++framesRendered_;
    if (backend_->isGpu())
        stats_.Add(backend_->lastFrameStats(), Engine::instance ? Engine::instance->frame() : framesRendered_,
                   std::chrono::steady_clock::now());
}
} // namespace engine
