#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <set>
#include <string>

namespace engine
{
/// Plays one clip on the object's transforms, without a state machine (decorations, props). Looping
/// clips play until stopped; others stop at their end. Events go to the object's AnimationEventReceivers.
class Animation : public Component
{
public:
    std::string clipPath; // scene field "clip"
    bool playAutomatically = true;
    float speed = 1;

    void Deserialize(ComponentReader& reader) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SetClip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }
    const AnimationClip* clip() const { return clip_.get(); }
    /// Starts the clip from its beginning; false (and a logged error) without a clip.
    bool Play();
    void Stop() { isPlaying_ = false; }
    bool isPlaying() const { return isPlaying_; }
    float time() const { return time_; }

    /// Advances by deltaTime seconds (before speed) and applies the pose.
    void Advance(float deltaTime);

private:
    std::shared_ptr<AnimationClip> clip_;
    float time_ = 0;
    bool isPlaying_ = false;
    bool isJustStarted_ = false;
    std::set<std::string> reportedPaths_;
};
} // namespace engine
