/*
 * Keeps the names of 32 layers and a table of collision bits with one row per layer. All pairs
 * collide at first, and IgnoreCollision changes both rows of a pair, which keeps the table
 * symmetric. A row can therefore serve directly as a body's collision mask.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

namespace engine
{
PhysicsLayers::PhysicsLayers()
{
    for (uint32_t& row : matrix)
        row = everything;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

void PhysicsLayers::SetName(int layer, std::string_view name)
{
    if (!IsValid(layer))
    {
        Log::Error("PhysicsLayers: no layer " + std::to_string(layer) + " (layers are 0 to 31)");
        return;
    }
    names[layer] = std::string(name);
}

const std::string& PhysicsLayers::Name(int layer) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return IsValid(layer) ? names[layer] : none;
}

int PhysicsLayers::NameToLayer(std::string_view name) const
{
    // Unnamed layers hold empty names, so without this an empty query would match layer 3 in a new
    // table.
    if (name.empty()) return -1;
    // If two layers share a name, the lowest number wins.
    for (int i = 0; i < count; ++i)
        if (names[i] == name) return i;
    return -1;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> list) const
{
    uint32_t mask = 0;
    for (std::string_view name : list)
    {
        int layer = NameToLayer(name);
        if (layer < 0)
            Log::Error("PhysicsLayers: no layer named \"" + std::string(name) + "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}

void PhysicsLayers::IgnoreCollision(int a, int b, bool ignore)
{
    if (!IsValid(a) || !IsValid(b))
    {
        Log::Error("PhysicsLayers: no layer " + std::to_string(IsValid(a) ? b : a) + " (layers are 0 to 31)");
        return;
    }
    if (ignore)
    {
        // Ignoring layers 1 and 4 clears bit 4 in row 1 and bit 1 in row 4.
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
    else
    {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    }
}

bool PhysicsLayers::Collide(int a, int b) const
{
    return IsValid(a) && IsValid(b) && (matrix[a] & (1u << b)) != 0;
}

uint32_t PhysicsLayers::CollisionMask(int layer) const
{
    return IsValid(layer) ? matrix[layer] : 0u;
}
} // namespace engine
