/*
 * Drives the cream machine through a level: picks and turns levers, spawns a Stream for a press
 * and grows the tube of the cream spiral with time. InitDuration must have summed the cream times
 * before FollowCream, which divides the running timer by that sum to decide how much tube shows.
 * While cream is poured, FollowCream carries the machine over the tube's end and FollowEndPosition
 * aims the stream at the same point. Streams outlive their press while they fall, so each reports
 * its own destruction and the pointers held here are dropped in time.
 */
#include "streams/McEmitterSetting.h"

#include "data/LevelData.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "level/LevelDriver.h"
#include "streams/SpiralCream.h"
#include "streams/Stream.h"
#include "streams/TolmCurvedLine3D.h"

#include <algorithm>

REGISTER_COMPONENT(McEmitterSetting)

using namespace engine;

namespace
{
Renderer* LeverRenderer(GameObject* lever)
{
    if (!lever) return nullptr;
    if (auto* r = lever->GetComponent<Renderer>()) return r;
    if (Transform* knob = lever->transform()->Find("Knob"))
        if (auto* r = knob->gameObject()->GetComponent<Renderer>()) return r;
    return lever->GetComponentInChildren<Renderer>(true);
}
} // namespace

void McEmitterSetting::OnDestroy()
{
    // Falling streams may outlive this frame's teardown order; they must not call back into us.
    for (Stream* s : liveStreams_)
        s->onDestroyed = nullptr;
    liveStreams_.clear();
    coneStream = nullptr;
}

void McEmitterSetting::Deserialize(ComponentReader& r)
{
    r.RefList("caokongs", caokongs);
    r.Ref("spiralCream", spiralCream);
    r.Ref("waterDropsFx", waterDropsFx);
    r.Read("streamTemplate", streamTemplate);
    r.Read("refreshDuartion", refreshDuartion);
    r.Read("curStreamColor", curStreamColor);
}

void McEmitterSetting::SetCurCaoKong(int index)
{
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge one. With three levers, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(caokongs.size()))
    {
        Log::Error("McEmitterSetting: no lever " + std::to_string(index) + " (the machine has " +
                   std::to_string(caokongs.size()) + ")");
        return;
    }
    curCaokong = caokongs[static_cast<size_t>(index)];
}

void McEmitterSetting::SetCaokongColor(int index, Color color)
{
    if (index < 0 || index >= static_cast<int>(caokongs.size()))
    {
        Log::Error("McEmitterSetting: no lever " + std::to_string(index) + " to colour (the machine has " +
                   std::to_string(caokongs.size()) + ")");
        return;
    }
    // A null lever, or one with no renderer anywhere, is skipped without a log.
    if (Renderer* r = LeverRenderer(caokongs[static_cast<size_t>(index)]))
        r->material()->SetColor("_Color", color);
}

void McEmitterSetting::RotateCaokong(Vector3 eulerAngle)
{
    if (!curCaokong)
    {
        Log::Error("McEmitterSetting: no lever in use to turn");
        return;
    }
    curCaokong->transform()->SetEulerAngles(eulerAngle);
}

void McEmitterSetting::InitDuration()
{
    LevelDriver* gm = LevelDriver::Current();
    // Returning here leaves duration as it was. If that is 0, FollowCream shows the whole cream at
    // once.
    if (!gm || !gm->levelData)
    {
        Log::Error("McEmitterSetting: no level to read the cream times from");
        return;
    }
    InitDuration(gm->levelData->curveTimes);
}

void McEmitterSetting::InitDuration(const std::vector<float>& curveTimes)
{
    // Adds to what is already there and does not start from zero: times of 1 and 2 give 3, and a
    // second call gives 6, which halves the speed at which the cream grows.
    for (float t : curveTimes)
        duration += t;
}

// Runs from a stream's onDestroyed. The one going may be an older stream still falling after a new
// press, so coneStream is cleared only when it is that very stream.
void McEmitterSetting::Forget(Stream* s)
{
    liveStreams_.erase(std::remove(liveStreams_.begin(), liveStreams_.end(), s), liveStreams_.end());
    if (coneStream == s) coneStream = nullptr;
}

void McEmitterSetting::StartDispense()
{
    ++streamIndex;
    // The previous stream is released to fall by itself. It stays in liveStreams_ until it is
    // destroyed, while coneStream moves on to the new one.
    if (coneStream) coneStream->StopDispense();
    if (waterDropsFx)
    {
        waterDropsFx->gameObject()->SetActive(true);
        waterDropsFx->Play();
    }
    GameObject* go = Prefab::Instantiate(streamTemplate, transform());
    if (!go)
    {
        // Without this, coneStream would still point at the previous stream, which has just been
        // told to fall.
        coneStream = nullptr;
        return;
    }
    go->name = "stream" + std::to_string(streamIndex);
    Stream* s = go->GetComponent<Stream>();
    if (!s)
    {
        Log::Error("McEmitterSetting: the template " + streamTemplate + " has no Stream");
        GameObject::Destroy(go);
        coneStream = nullptr;
        return;
    }
    // The callback captures this machine, which is why OnDestroy has to take it off every live
    // stream.
    s->onDestroyed = [this](Stream* gone) { Forget(gone); };
    liveStreams_.push_back(s);
    coneStream = s;
    s->StartDispense();
    // Stream::Awake fills mat, and it stays null when the template has no line renderer.
    if (s->mat) s->mat->SetColor(curStreamColor);
}

void McEmitterSetting::StopDispense()
{
    if (waterDropsFx)
    {
        waterDropsFx->Stop();
        waterDropsFx->gameObject()->SetActive(false);
    }
    // The pointer is kept after release, so IsDropping and the two reach tests can follow the fall
    // until Forget clears it.
    if (coneStream) coneStream->StopDispense();
}

bool McEmitterSetting::IsDropping() const
{
    return coneStream && coneStream->IsDropping();
}

bool McEmitterSetting::IsReachedStartIndex() const
{
    // The upper point is lowered only by Stream's Drop routine, so this concerns a released
    // stream, while the end test already matters during pouring.
    return coneStream && coneStream->ReachedTargetPoint(Stream::START_INDEX);
}

bool McEmitterSetting::IsReachedEndIndex() const
{
    return coneStream && coneStream->ReachedTargetPoint(Stream::END_INDEX);
}

void McEmitterSetting::ToggleStream(bool isOn)
{
    // Only the drawing is switched; the stream's points go on moving while hidden.
    if (coneStream && coneStream->lineRenderer) coneStream->lineRenderer->SetEnabled(isOn);
}

Vector3 McEmitterSetting::EndPosition() const
{
    return spiralCream ? spiralCream->EndPosition() : transform()->position();
}

void McEmitterSetting::DispenserGetReady(bool isFirst)
{
    if (!spiralCream)
    {
        Log::Error("McEmitterSetting: no cream spiral to follow");
        return;
    }
    const Vector3 end = spiralCream->EndPosition();
    // Only x and z follow the cream. With the end at (1, 0.4, 2) and the machine at height 3, the
    // target is (1, 3, 2).
    const Vector3 target{end.x, transform()->position().y, end.z};
    if (isFirst)
    {
        // The first approach glides for 0.3 s and then tells the level driver. The driver is
        // looked up again on completion, as it may have gone during the glide. Later calls jump
        // straight to the target.
        Tween::Move(transform(), target, 0.3f)
            .OnComplete(
                []
                {
                    if (LevelDriver::Current()) LevelDriver::Current()->SetIsFirstMakeCreamStatusTrue();
                });
    }
    else
    {
        transform()->SetPosition(target);
    }
}

void McEmitterSetting::FollowCream()
{
    // Both timers grow by a frame's time per call, so this must run once a frame; a second call
    // would double the growth speed.
    timer += Time::deltaTime;
    refreshTime += Time::deltaTime;
    // Done before max_length changes, so the machine follows the end as it stood before this step.
    DispenserGetReady(false);
    TolmCurvedLine3D* tube = spiralCream ? spiralCream->GetCurvedLine() : nullptr;
    if (!tube) return;
    // A level without cream times lays the whole cream at once rather than dividing by zero.
    const float laid = duration > 0.0f ? timer / duration : 1.0f;
    const float length = laid * tube->TotalDistance();
    // The floor matters: BuildMesh takes a max_length of 0.01 or less as no limit and would draw
    // the full cream at the start. Otherwise, 2.5 s of a 10 s duration on a path of 8 shows 2.
    tube->max_length = length > 0.02f ? length : 0.02f;
    // The length is updated every call but the mesh is rebuilt less often. At 60 frames a second
    // and 0.02 s, that is every second frame.
    if (refreshTime > refreshDuartion)
    {
        tube->Refresh();
        refreshTime = 0.0f;
    }
}

void McEmitterSetting::FollowEndPosition()
{
    if (!coneStream)
    {
        Log::Error("McEmitterSetting: FollowEndPosition with no stream");
        return;
    }
    if (!spiralCream)
    {
        Log::Error("McEmitterSetting: FollowEndPosition with no cream spiral");
        return;
    }
    // The line's points are in the stream's own space, so the world position is converted.
    // SetTargetPoint converts nothing and expects a point already in that space.
    coneStream->targetPoint = coneStream->transform()->InverseTransformPoint(spiralCream->EndPosition());
}

bool McEmitterSetting::IsEndCream() const
{
    TolmCurvedLine3D* tube = spiralCream ? spiralCream->GetCurvedLine() : nullptr;
    // The 0.01 margin absorbs rounding in the summed lengths: a path of 8 counts as finished above
    // 7.99.
    return tube && tube->max_length > tube->TotalDistance() - 0.01f;
}

void McEmitterSetting::SetEndCapLength(float value)
{
    if (spiralCream) spiralCream->SetEndCapLength(value);
}

Routine McEmitterSetting::SetValueLerp(float origin, float end, bool isNeedInvoke)
{
    if (!isNeedInvoke) co_await WaitForSeconds{0.3f};
    float elapsed = 0.0f;
    while (elapsed < 0.15f)
    {
        co_await WaitForEndOfFrame{};
        elapsed += Time::deltaTime;
        // The time is added after the loop test, so the last pass has a ratio of 1 or more (0.14 s
        // plus a 0.02 s frame gives 0.16 / 0.15) and the cap does not stop short of end.
        SetEndCapLength(Maths::Lerp(origin, end, elapsed / 0.15f));
    }
}

void McEmitterSetting::SetTargetPoint(Vector3 point)
{
    if (!coneStream)
    {
        Log::Error("McEmitterSetting: SetTargetPoint with no stream");
        return;
    }
    coneStream->SetTargetPoint(point);
}

void McEmitterSetting::SetColor(Color color, float creamLength)
{
    // Remembered for streams that StartDispense makes later. The current stream is recoloured
    // below; older ones still falling are not touched.
    curStreamColor = color;
    if (spiralCream) spiralCream->SetColor(color, creamLength);
    if (coneStream && coneStream->mat) coneStream->mat->SetColor(color);
}
