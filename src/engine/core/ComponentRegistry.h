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
    /// "engine::Light" -> "Light" (kept for the life of the program).
    static const char* ShortName(const char* qualified)
    {
        const char* name = qualified;
        for (const char* p = qualified; *p; ++p)
            if (p[0] == ':' && p[1] == ':') name = p + 2;
        return name;
    }
    static bool Has(std::string_view typeName);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, Factory, std::less<>>& Factories();
};
} // namespace engine

/// Registers a component type under its class name (without namespaces), from the component's source
/// file: REGISTER_COMPONENT(GameManager) or, outside the class's namespace,
/// REGISTER_COMPONENT(engine::Light).
#define SWEET_CONCAT_INNER(a, b) a##b
#define SWEET_CONCAT(a, b) SWEET_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT(T)                                                                                \
    namespace                                                                                                \
    {                                                                                                        \
    [[maybe_unused]] const bool SWEET_CONCAT(registeredComponent_, __COUNTER__) =                            \
        ::engine::ComponentRegistry::Register<T>(::engine::ComponentRegistry::ShortName(#T));                \
    }
