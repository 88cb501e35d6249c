/*
 * Switches a mould between its region layouts and hands the pour its timing. SetRegion parses a
 * description, stores the layout in the preferences, shows the matching region set and fills the
 * current driver's emitter times; GetActiveRegionCuts then answers for the last positive layout.
 * Awake and SetRegion both go through Prepare, so either may run first. MoveLoopPath stands apart
 * and steps a transform round the path points.
 */
#include "popsicle/ModelController.h"

#include "data/G.h"
#include "data/RegionDescription.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "level/LevelDriver.h"
#include "popsicle/RegionSegment.h"

#include <cmath>

REGISTER_COMPONENT(ModelController)

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

void ModelController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("region0", region0);
    r.Ref("region1", region1);
    r.Ref("region2", region2);
    r.Ref("gaoliangParent", gaoliangParent);
    r.Read("needUpsideDown", needUpsideDown);
    r.Read("curRegion", curRegion);
    r.Read("stickDepth", stickDepth);
    r.Read("movePathsArr", movePathsArr);
    r.Read("cavityOutline", cavityOutline);
    r.Read("cavityBottom", cavityBottom);
    r.Read("cavityTop", cavityTop);
}

void ModelController::Awake()
{
    Prepare();
}

void ModelController::Prepare()
{
    // SetRegion may have done this work before Awake arrives; the flag keeps the second call from
    // repeating it.
    if (isPrepared) return;
    isPrepared = true;
    for (GameObject* marker : Markers())
        marker->SetActive(false);
    // Entry 0 is region1 and entry 1 is region2. A missing set still takes a null entry, so that
    // regionType - 1 finds the right one.
    regionSegments.clear();
    for (GameObject* set : {region1, region2})
        regionSegments.push_back(set ? set->GetComponent<RegionSegment>() : nullptr);
}

std::vector<GameObject*> ModelController::Markers() const
{
    std::vector<GameObject*> out;
    if (!gaoliangParent) return out;
    for (engine::Transform* child : gaoliangParent->transform()->children())
        out.push_back(child->gameObject());
    return out;
}

std::vector<Vector2> ModelController::SetRegion(const std::string& regionData)
{
    Prepare();
    std::string error;
    std::optional<RegionDescription> d = RegionDescription::Parse(regionData, &error);
    if (!d)
    {
        // A description that cannot be read leaves the mould without regions: nothing is poured.
        engine::Log::Error("模具区域描述有误 \"" + regionData + "\": " + error);
        return {};
    }
    engine::PreferenceStore::SetInt(G::FOOD_PROCEPURAL_INDEX, d->layout);
    SetRegionType(d->layout);
    if (LevelDriver* gm = LevelDriver::Current())
    {
        // Old times are dropped first, then each new one is stretched by a fifth: 2.0 becomes 2.4.
        // maxTime is passed on unscaled.
        gm->EmitterTimes.clear();
        for (float t : d->times)
            gm->EmitterTimes.push_back(t * 1.2f);
        gm->AddWaterMaxTime = d->maxTime;
    }
    return d->positions;
}

void ModelController::SetRegionType(int type)
{
    // Type 0 shows region0 but leaves regionType as it was.
    if (type > 0) regionType = type;
    if (region0) region0->SetActive(type == 0);
    if (region1) region1->SetActive(type == 1);
    if (region2) region2->SetActive(type == 2);
}

void ModelController::HideRegionByIndex(int type, int index)
{
    GameObject* set = type == 0 ? region0 : type == 1 ? region1 : region2;
    if (!set || index < 0 || index >= set->transform()->childCount()) return;
    // Only the renderer goes off; the child stays in place, so its siblings keep their indices.
    if (auto* r = set->transform()->GetChild(index)->gameObject()->GetComponent<engine::Renderer>())
        r->SetEnabled(false);
}

std::vector<float> ModelController::GetActiveRegionCuts() const
{
    if (regionType < 1) return {0.0f};
    size_t i = static_cast<size_t>(regionType - 1);
    if (i < regionSegments.size() && regionSegments[i]) return regionSegments[i]->cuts;
    return {0.0f};
}

void ModelController::MoveLoopPath(engine::Transform* target)
{
    if (!target || movePathsArr.empty()) return;
    if (movePathIndex < 0 || movePathIndex >= static_cast<int>(movePathsArr.size())) movePathIndex = 0;
    Vector3 p = movePathsArr[static_cast<size_t>(movePathIndex)];
    Vector3 from = target->localPosition();
    Vector3 d = p - from;
    float dist = d.Magnitude();
    // On arrival the call only advances the index, wrapping after the last point. Returning here
    // also keeps the division by dist below off zero.
    if (dist == 0.0f)
    {
        movePathIndex = (movePathIndex + 1) % static_cast<int>(movePathsArr.size());
        return;
    }
    // One critically damped step (smoothing time 2) from a velocity of 2 toward the point.
    const float smoothTime = 2.0f;
    float dt = engine::Time::deltaTime;
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = from - p;
    // The velocity is rebuilt on each call, not carried over. With dt 0.02 and one unit to go, the
    // step covers about 0.04.
    Vector3 velocity = d * (2.0f / dist);
    Vector3 temp = (velocity + change * omega) * dt;
    Vector3 out = p + (change + temp) * e;
    // Never overshoot the point.
    if (Vector3::Dot(p - from, out - p) > 0) out = p;
    // A step cut short lands on the point itself, which lets the next call find a distance of
    // exactly zero and move on.
    target->SetLocalPosition(out);
}
