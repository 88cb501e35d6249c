#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine
{
/// The 32 physics layers: names for the numbers the scenes use, and which layers collide with which.
class PhysicsLayers
{
public:
    static constexpr int count = 32;
    static constexpr uint32_t everything = 0xFFFFFFFFu;

    PhysicsLayers();

    /// Names a layer (0..31); an empty name frees it. Out-of-range numbers are logged and ignored.
    void SetName(int layer, std::string_view name);
    const std::string& Name(int layer) const;
    /// The layer of a name, or -1.
    int NameToLayer(std::string_view name) const;
    /// The mask of the named layers; unknown names are logged and left out.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    void IgnoreCollision(int a, int b, bool ignore = true);
    bool Collide(int a, int b) const;
    /// The layers that layer collides with.
    uint32_t CollisionMask(int layer) const;

    static bool IsValid(int layer) { return layer >= 0 && layer < count; }

private:
    std::string names[count];
    uint32_t matrix[count];
};
} // namespace engine
