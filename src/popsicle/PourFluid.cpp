/*
 * Owns the colliders that the fluid solver works with and moves them along with scene objects.
 * Each Update copies the poses first and then steps the solver. The solver holds plain pointers to
 * the colliders, so each one is taken out of it before being freed.
 */
#include "popsicle/PourFluid.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidSolver.h"

#include <algorithm>

REGISTER_COMPONENT(PourFluid)

using engine::FluidCollider;

void PourFluid::Update()
{
    if (!solver) return;
    // Placed before the step, so the liquid meets the colliders where the objects are this frame.
    for (Follower& f : followers)
        Place(f);
    // A frame with no elapsed time, as in a pause, still moves the colliders but not the liquid.
    if (engine::Time::deltaTime > 0) solver->Step(engine::Time::deltaTime);
}

void PourFluid::OnDestroy()
{
    if (solver)
        for (Follower& f : followers)
            solver->RemoveCollider(f.collider.get());
    // Frees the colliders, after the solver has dropped its pointers to them.
    followers.clear();
}

void PourFluid::Place(Follower& f)
{
    // A collider with no object to follow keeps the pose its creator gives it.
    if (!f.follow) return;
    f.collider->position = f.follow->position();
    f.collider->rotation = f.follow->rotation();
    // A hidden object, or one under a hidden parent, stops blocking the liquid.
    f.collider->isEnabled = f.follow->gameObject()->activeInHierarchy();
}

FluidCollider* PourFluid::AddFollowingCollider(engine::Transform* follow, const std::string& tag)
{
    if (!solver) return nullptr;
    Follower f{std::make_unique<FluidCollider>(), follow};
    f.collider->tag = tag;
    f.collider->userData = follow ? follow->gameObject() : nullptr;
    Place(f);
    // Taken before the move below. The pointer stays valid as the list grows, because the collider
    // lives on the heap and only its owner moves.
    FluidCollider* raw = f.collider.get();
    solver->AddCollider(raw);
    followers.push_back(std::move(f));
    return raw;
}

FluidCollider* PourFluid::AddCavity(engine::Transform* follow, const std::vector<engine::Vector3>& outline,
                                    float bottom, float top)
{
    std::vector<engine::Vector2> xz;
    for (const engine::Vector3& p : outline)
        xz.emplace_back(p.x, p.z);
    FluidCollider* c = AddFollowingCollider(follow, "mould");
    // The collider is already registered when its outline is refused, so it is removed again
    // before returning null.
    if (c && !c->SetCavity(xz, bottom, top))
    {
        RemoveCollider(c);
        return nullptr;
    }
    return c;
}

void PourFluid::RemoveCollider(FluidCollider* collider)
{
    auto it = std::find_if(followers.begin(), followers.end(),
                           [collider](const Follower& f) { return f.collider.get() == collider; });
    // An unknown, null or already removed collider is ignored.
    if (it == followers.end()) return;
    if (solver) solver->RemoveCollider(collider);
    followers.erase(it);
}
