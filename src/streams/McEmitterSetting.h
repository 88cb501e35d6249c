#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

#include <string>
#include <vector>

namespace engine
{
class ParticleSystem;
}
class SpiralCream;
class Stream;

/// The cream machine: its taste levers, the stream of each press, and the cone's growing cream.
///
/// Levers (the sundae and the cone both use these):
///   SetCurCaoKong(i)         makes caokongs[i] the lever in use (an index past the end: logged, unchanged)
///   GetCurCaoKao()           the lever in use, or nullptr before one is chosen
///   SetCaokongColor(i, c)    _Color of lever i's knob material (the lever's own renderer if it has one,
///                            else its child "Knob", else its first renderer below)
///   RotateCaokong(euler)     world rotation of the lever in use (none chosen: logged, nothing moves)
/// Cone cream:
///   InitDuration()           duration += every curveTimes entry of the level (once per cone level)
///   StartDispense/StopDispense, IsDropping, IsReachedStartIndex/EndIndex   the stream of the press
///   DispenserGetReady(isFirst), FollowCream(), FollowEndPosition(), IsEndCream(), EndPosition()
///   SetValueLerp(origin, end, isNeedInvoke)   a routine to start on this component: the tube's end cap
///                            from origin to end over 0.15 s, after 0.3 s unless isNeedInvoke
///   SetColor(color, creamLength)   new streams and the cream from that length on take the colour
class McEmitterSetting : public engine::Component
{
public:
    std::vector<engine::GameObject*> caokongs;
    engine::GameObject* curCaokong = nullptr;
    SpiralCream* spiralCream = nullptr;
    float timer = 0.0f;
    float refreshTime = 0.0f;
    float refreshDuartion = 0.02f;
    /// The stream now falling; none once it has destroyed itself.
    Stream* coneStream = nullptr;
    float duration = 0.0f;
    /// Resource path of the stream template.
    std::string streamTemplate = "EmitterPrefab/Stream";
    engine::Color curStreamColor = engine::Color::white();
    int streamIndex = 0;
    engine::ParticleSystem* waterDropsFx = nullptr;

    void OnDestroy() override;
    /// "caokongs" (object references), "spiralCream" and "waterDropsFx" (references), "streamTemplate"
    /// (a template path), "refreshDuartion", "curStreamColor".
    void Deserialize(engine::ComponentReader& reader) override;

    // Levers.
    void SetCurCaoKong(int index);
    engine::GameObject* GetCurCaoKao() const { return curCaokong; }
    void SetCaokongColor(int index, engine::Color color);
    void RotateCaokong(engine::Vector3 eulerAngle);

    void InitDuration();
    /// The same with the times given (the level driver's curveTimes).
    void InitDuration(const std::vector<float>& curveTimes);
    float GetDuration() const { return duration; }

    void StartDispense();
    void StopDispense();
    bool IsDropping() const;
    bool IsReachedStartIndex() const;
    bool IsReachedEndIndex() const;
    void ToggleStream(bool isOn);

    void DispenserGetReady(bool isFirst);
    void FollowCream();
    void FollowEndPosition();
    bool IsEndCream() const;
    engine::Vector3 EndPosition() const;

    void SetEndCapLength(float value);
    engine::Routine SetValueLerp(float origin, float end, bool isNeedInvoke);
    void SetTargetPoint(engine::Vector3 point);
    void SetColor(engine::Color color, float creamLength);

    /// Streams this machine made that still exist (the current one and any still falling away).
    const std::vector<Stream*>& LiveStreams() const { return liveStreams_; }

private:
    void Forget(Stream* s);
    std::vector<Stream*> liveStreams_;
};
