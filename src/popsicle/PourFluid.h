#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class FluidCollider;
class FluidSolver;
class Transform;
} // namespace engine

/// Steps the level's fluid solver once a frame and keeps the fluid colliders it owns on the objects they
/// follow (the mould's cavity, the dip bucket, the popsicle's body).
class PourFluid : public engine::Component
{
public:
    std::shared_ptr<engine::FluidSolver> solver;

    void Update() override;
    void OnDestroy() override;

    /// A collider that follows the object (world pose) until removed; owned here.
    engine::FluidCollider* AddFollowingCollider(engine::Transform* follow, const std::string& tag);
    void RemoveCollider(engine::FluidCollider* collider);
    /// The cavity of a mould, an outline in the object's local XZ plane; nullptr for an unusable outline.
    engine::FluidCollider* AddCavity(engine::Transform* follow, const std::vector<engine::Vector3>& outline,
                                     float bottom, float top);

private:
    struct Follower
    {
        std::unique_ptr<engine::FluidCollider> collider;
        engine::Transform* follow;
    };
    std::vector<Follower> followers;
    void Place(Follower& f);
};
