/*
 * Declares a class of static physics queries and settings that act on the running engine's physics
 * system, so callers need no pointer to a world. The queries cover all layers and a practically
 * unlimited distance by default.
 */
#pragma once

#include "engine/core/Ray.h"
#include "engine/core/Vector.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine
{
class Collider;

/// Queries and settings of the running engine's physics world.
class Physics
{
public:
    Physics() = delete;
    // Large but finite, so a unit direction scaled by it still has finite coordinates.
    static constexpr float infinity = 1.0e30f;

    // Returns false and leaves hit untouched when nothing is struck.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = infinity,
                        uint32_t layerMask = PhysicsLayers::everything);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = infinity,
                        uint32_t layerMask = PhysicsLayers::everything);
    /// Nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = infinity,
                                              uint32_t layerMask = PhysicsLayers::everything);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                uint32_t layerMask = PhysicsLayers::everything);

    static int NameToLayer(std::string_view name);
    // One bit per layer: the names of layers 0 and 4 give 1 + 16 = 17.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer for the scenes (0..31).
    static void SetLayerName(int layer, std::string_view name);
    // Applies to both orders of the pair; false lets them collide again.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
};
} // namespace engine
