#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class Animator;

/// Something an animator state does when a layer enters it, named in the controller's description of
/// the state: "behaviours": [{"type": "AnimationSetBool", "m_boolName": "isPop"}]. Types register by
/// name from their own source files, so game code can add them without the engine knowing it.
class StateMachineBehaviour
{
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    virtual ~StateMachineBehaviour() = default;

    /// Reads the behaviour's fields; gives a message when they are malformed.
    virtual std::optional<std::string> Configure(const nlohmann::json& fields)
    {
        (void)fields;
        return std::nullopt;
    }
    /// Runs when layer of animator enters the state (its default state at start-up, a transition, Play).
    virtual void OnStateEnter(Animator& animator, int layer) = 0;

    static bool Register(std::string typeName, Factory factory);
    /// nullptr for a type nobody registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);
};
} // namespace engine

/// Registers a state behaviour under its class name: REGISTER_STATE_BEHAVIOUR(AnimationSetBool).
#define REGISTER_STATE_BEHAVIOUR(T)                                                                          \
    namespace                                                                                                \
    {                                                                                                        \
    [[maybe_unused]] const bool registeredStateBehaviour_##T = ::engine::StateMachineBehaviour::Register(    \
        #T, [] { return std::unique_ptr<::engine::StateMachineBehaviour>(std::make_unique<T>()); });         \
    }
