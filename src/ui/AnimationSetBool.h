#pragma once

#include "engine/anim/StateMachineBehaviour.h"

#include <string>

/// Clears a bool of its animator when the state is entered, so a bool that started a one-off clip does
/// not start it again once the clip has gone back to its resting state.
class AnimationSetBool : public engine::StateMachineBehaviour
{
public:
    std::string m_boolName;

    std::optional<std::string> Configure(const nlohmann::json& fields) override;
    void OnStateEnter(engine::Animator& animator, int layer) override;
};
