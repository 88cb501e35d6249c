#pragma once

#include "popsicle/ModelBaseSetting.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

class RegionSegment;

/// A popsicle (or taiyaki) mould in the scene: its three region sets, the markers that highlight the
/// regions, and where the liquid may go.
class ModelController : public ModelBaseSetting
{
public:
    engine::GameObject* region0 = nullptr;
    engine::GameObject* region1 = nullptr;
    engine::GameObject* region2 = nullptr;
    engine::GameObject* gaoliangParent = nullptr;
    bool needUpsideDown = false;
    int curRegion = 0;
    float stickDepth = 0;
    std::vector<RegionSegment*> regionSegments;
    int regionType = 0;
    std::vector<engine::Vector3> movePathsArr;
    int movePathIndex = 0;
    /// The cavity that holds the poured liquid, in the mould's local space: outline points (x, 0, z) and
    /// the floor and rim heights.
    std::vector<engine::Vector3> cavityOutline;
    float cavityBottom = 0;
    float cavityTop = 1;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;

    std::vector<engine::Vector2> SetRegion(const std::string& regionData) override;
    void SetRegionType(int type) override;
    void HideRegionByIndex(int type, int index) override;
    std::vector<float> GetActiveRegionCuts() const override;
    /// One smooth step of target along the looping path.
    void MoveLoopPath(engine::Transform* target);
    /// The marker children, in child order.
    std::vector<engine::GameObject*> Markers() const;

private:
    bool isPrepared = false;
    void Prepare();
};
