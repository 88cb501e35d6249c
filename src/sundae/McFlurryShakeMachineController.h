#pragma once

#include "engine/core/Component.h"

namespace engine
{
class Animator;
class GameObject;
} // namespace engine

/// The stirring machine: its switch, turned while the sundae is stirred, and its shaking animation.
class McFlurryShakeMachineController : public engine::Component
{
public:
    engine::GameObject* switchOnTran = nullptr;
    engine::Animator* ani = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;

    /// Runs or holds the machine's shake: the animator is switched on or off, and always asked to shake,
    /// so it resumes shaking the moment it runs again.
    void SetDongdouAni(bool enable);
    /// Kept for the stirring stage's calls; the machine has no separate shake effect.
    void SetDoudongFx(bool) {}
};
