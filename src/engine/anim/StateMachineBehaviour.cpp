/*
 * Keeps a table from type names to factories, held in a function-local static so that
 * registrations made during static initialisation in other source files find it already
 * constructed.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>
#include <utility>

namespace engine
{
namespace
{
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories()
{
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
    return factories;
}
} // namespace

bool StateMachineBehaviour::Register(std::string typeName, Factory factory)
{
    // Registering a name again replaces its earlier factory.
    Factories()[std::move(typeName)] = std::move(factory);
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view typeName)
{
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}
} // namespace engine
