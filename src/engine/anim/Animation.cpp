/*
 * Steps a private clock through one clip each late update, hands the events passed on the way to
 * the object's receivers, then poses the transforms. Play must find a clip already loaded or set;
 * it rewinds the clock and shows the first pose at once. Events run before the pose, so a handler
 * can still stop playback for that frame.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <string>

namespace engine
{
REGISTER_COMPONENT(Animation)

void Animation::Deserialize(ComponentReader& reader)
{
    reader.Read("clip", clipPath);
    reader.Read("playAutomatically", playAutomatically);
    reader.Read("speed", speed);
}

void Animation::Awake()
{
    if (!clip_ && !clipPath.empty()) clip_ = AnimationClip::Load(clipPath);
}

void Animation::Start()
{
    // Playback begun by an earlier Play call is left running, not rewound.
    if (playAutomatically && clip_ && !isPlaying_) Play();
}

bool Animation::Play()
{
    if (!clip_)
    {
        Log::Error("Animation on " + gameObject()->Path() + " has no clip to play");
        return false;
    }
    time_ = 0;
    isPlaying_ = true;
    isJustStarted_ = true;
    clip_->Apply(clip_->Bind(transform(), &reportedPaths_), 0);
    return true;
}

void Animation::LateUpdate()
{
    Advance(Time::deltaTime);
}

void Animation::Advance(float deltaTime)
{
    if (!isPlaying_ || !clip_) return;
    std::shared_ptr<AnimationClip> clip = clip_; // a handler may swap the clip
    float from = time_;
    time_ += deltaTime * speed;
    bool includeFrom = isJustStarted_;
    isJustStarted_ = false;
    if (time_ > from)
        for (const AnimationClip::Event* e : clip->EventsBetween(from, time_, includeFrom))
        {
            std::string function = e->function;
            for (AnimationEventReceiver* r : gameObject()->GetComponents<AnimationEventReceiver>())
                r->OnAnimationEvent(function);
            // A handler may have destroyed or stopped this component, so the remaining events and
            // the pose are dropped.
            if (isDestroyed() || !isPlaying_) return;
        }
    // The last pose is still applied below: with length 1, a step from 0.95 to 1.05 stops the clip
    // and poses it at 1.
    if (!clip->loop && time_ >= clip->length) isPlaying_ = false;
    clip->Apply(clip->Bind(transform(), &reportedPaths_), clip->ClipTime(time_));
}
} // namespace engine
