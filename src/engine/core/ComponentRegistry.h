#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
/// Component types by the names scene and template files use.
class ComponentRegistry
{
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T> static bool Register(const char* typeName)
    {
        Factories()[typeName] = [typeName]
        {
            auto c = std::make_unique<T>();
            c->typeName_ = typeName;
            return c;
        };
        return true;
    }
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, Factory, std::less<>>& Factories();
};
} // namespace engine

/// Registers a component type under its class name, from the component's source file.
#define REGISTER_COMPONENT(T)                                                                                \
    namespace                                                                                                \
    {                                                                                                        \
    [[maybe_unused]] const bool registered_##T = ::engine::ComponentRegistry::Register<T>(#T);               \
    }
