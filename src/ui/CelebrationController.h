#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
class Image;
class Sprite;
} // namespace engine

/// The rating text that pops up during play: a title picture ("good", "great", "perfect", "oops") and,
/// after a pour, the shown percentage as digit pictures. One copy of "SpritePrefab/CelebrationText" per
/// rating.
class CelebrationController : public engine::Component
{
public:
    engine::GameObject* NumberParent = nullptr;
    engine::Image* celebrateImg = nullptr;
    std::shared_ptr<engine::Sprite> goodImage;
    std::shared_ptr<engine::Sprite> greatImage;
    std::shared_ptr<engine::Sprite> perfectImage;
    std::shared_ptr<engine::Sprite> failImage;
    bool isFirst = false;
    /// The last timing title shown ("good", "perfect" or "oops"), for the run's record.
    static inline std::string lastTitle;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;

    /// The timing title for value, a fraction of the opening (or baking, or placing) window.
    void CreatCelebrationValueImage(float value);
    /// The pour title and percentage for a pour value (85 is the taste's exact time).
    void CreatPictureByValue(int value);

    /// The number a pour value shows: 100 on a perfect pour, else 185 - value.
    static int ShownPourNumber(int value);

private:
    void LoadTitles();
    void SetTitle(const std::shared_ptr<engine::Sprite>& sprite);
    void RestartPerfectFx(bool isPerfect);
    void PlayPerfectSound();
};
