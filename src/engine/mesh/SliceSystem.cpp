/*
 * Ties the slice job queue to the engine: a callback registered during static initialization
 * installs the system, Submit queues work, and each Update polls for finished jobs.
 */
#include "engine/mesh/SliceSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/EngineSetup.h"

#include <memory>

namespace engine
{
namespace
{
[[maybe_unused]] const bool installed =
    EngineSetup::Register(45, [](Engine& e, bool) { SliceSystem::Install(e); });
}

SliceSystem* SliceSystem::Instance()
{
    Engine* e = Engine::instance;
    // Callers get nullptr while no engine exists.
    if (!e) return nullptr;
    if (auto* s = e->GetSystem<SliceSystem>()) return s;
    return Install(*e);
}

SliceSystem* SliceSystem::Install(Engine& engine)
{
    // Returning the existing system keeps the callback and Instance from adding a second one.
    if (auto* s = engine.GetSystem<SliceSystem>()) return s;
    return engine.AddSystem(std::make_unique<SliceSystem>());
}

void SliceSystem::Submit(int sliceId, MeshGeometry mesh, Plane plane, bool fillCut, SliceJobs::Done done)
{
    jobs_.Submit(sliceId, std::move(mesh), plane, fillCut, std::move(done));
}

void SliceSystem::Update(float)
{
    jobs_.Poll();
}
} // namespace engine
