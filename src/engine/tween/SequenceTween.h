#pragma once

#include "engine/tween/TweenInstance.h"

#include <memory>
#include <vector>

namespace engine
{
/// Tweens and callbacks placed on one clock. The sequence owns the tweens put into it and moves them
/// as its own time passes, so loops, eases, pausing and playing backwards act on the whole. Children
/// run in order of their start times (earlier ones first going forward, last going backward), so a
/// later tween of the same value starts from where an earlier one ended. It cannot be changed once it
/// has started.
class SequenceTween : public TweenInstance
{
public:
    SequenceTween();

    bool isSequence() const override { return true; }

    void Append(std::unique_ptr<TweenInstance> tween);
    void Join(std::unique_ptr<TweenInstance> tween);
    void Insert(float atTime, std::unique_ptr<TweenInstance> tween);
    void Prepend(std::unique_ptr<TweenInstance> tween);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void AppendCallback(Callback callback);
    void InsertCallback(float atTime, Callback callback);
    void PrependCallback(Callback callback);

    std::vector<TweenInstance*> Children() const;

protected:
    void Capture() override;
    void Render(float progress, long long round) override;

private:
    struct Entry
    {
        float start = 0.0f;
        std::unique_ptr<TweenInstance> tween; // or else a callback
        Callback callback;
        float lastLocal = -1.0f; // the child's local time last set, to skip children that stand still
    };
    void Place(float atTime, std::unique_ptr<TweenInstance> tween);
    void Shift(float seconds);
    float CurrentEnd() const;
    void UpdateDuration() { duration = CurrentEnd(); }

    std::vector<Entry> entries_;
    float tail_ = 0.0f;      // end of the last appended interval
    float lastStart_ = 0.0f; // where the last thing was placed, for Join
    float cursor_ = -1.0f;   // the sequence time last shown; below 0 before the start
};
} // namespace engine
