/*
 * Builds components by name from a shared map of factories, which REGISTER_COMPONENT initializers
 * fill.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine
{
std::map<std::string, ComponentRegistry::Factory, std::less<>>& ComponentRegistry::Factories()
{
    // Built on first use, so an initializer in another source file can register before this file's
    // own statics would exist.
    static std::map<std::string, Factory, std::less<>> factories;
    return factories;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName)
{
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view typeName)
{
    return Factories().count(typeName) > 0;
}

std::vector<std::string> ComponentRegistry::Names()
{
    std::vector<std::string> out;
    for (auto& [k, v] : Factories())
        out.push_back(k);
    return out;
}
} // namespace engine
