#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <string>
#include <vector>

namespace engine
{
class Transform;
}

/// Draws the eye to a group of buttons: they pop in one after another, then pulse in turn, and the pulse
/// comes round again after a pause, for as long as the component is enabled.
class ButtonAnimationController : public engine::Component
{
public:
    std::vector<engine::Transform*> subTransform; // the items, at least three
    bool isStop = false;
    int index = 0;
    float duration = 0.3f;
    float interval = 3.0f;
    float showDuration = 0.1f;

    static constexpr float kPeak = 1.2f;

    void Deserialize(engine::ComponentReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

    void PlayButtonAni();
    void NextTimeAnimation();

private:
    void Intro(size_t item);
    std::string Label() const;
    // Each enable starts a loop of its own; callbacks of an earlier one see a changed number and stop.
    int run_ = 0;
};

/// Remembers where its button sits so it can be put back there, hidden and still.
class ButtonController : public engine::Component
{
public:
    engine::Vector3 originPos;

    void Start() override;
    void Test();
};
