#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "popsicle/ModelBaseSetting.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
struct Collision;
} // namespace engine

/// The sundae cup (and the cone holder, which shares it): the marker points the later stages use, the
/// cup's effects, the cream bodies a chosen glass swaps in, the fill line and the outline that holds the
/// poured cream. Toppings that land in it settle under their own weight.
class McCupSetting : public ModelBaseSetting
{
public:
    engine::GameObject* tasteTipsPos = nullptr;
    engine::GameObject* mcSeasoningPoint = nullptr;
    engine::GameObject* mcSeasoningCenter = nullptr;
    engine::GameObject* spoonPos = nullptr;
    engine::Vector3 originSeasoningPos;
    engine::GameObject* xueGaoJia = nullptr;
    engine::GameObject* body = nullptr;
    std::vector<std::string> creamCups; // template paths
    engine::GameObject* showFx = nullptr;
    engine::GameObject* waterDropsFx = nullptr;
    engine::GameObject* starFx = nullptr;
    engine::GameObject* targetLine = nullptr;
    /// The cream's walls: an outline in the cup's XZ plane between two heights of its own space.
    std::vector<engine::Vector3> cavityOutline;
    float cavityBottom = 0;
    float cavityTop = 1;
    /// Set by the level when the cup serves a cone: any landed topping stays, whatever its layer.
    bool isConeLevel = false;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    engine::GameObject* GetTasteTipsPos() const override { return tasteTipsPos; }
    engine::GameObject* GetTargetLine() const { return targetLine; }
    void ShowStarFx();
    void HideStarFx();
    void PlayWaterDropFx(bool enable);
    void PlayShowFx();
    void HideXueGaoJia();
    void HideBody();
    /// Makes creamCups[index] the cup's body; an index without a template is a logged content error.
    void OnInit(int index);
    /// The contact rule, for one touching object.
    void OnContact(engine::GameObject* other);
};
