#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine
{
class Image;
class Material;
class Text;
} // namespace engine

/// Puts the current language's words, font and pictures on the HUD's fixed labels when the HUD starts.
class SetContentByLanguage : public engine::Component
{
public:
    engine::Text* nextBtnText = nullptr;
    engine::Text* addSeasoningText = nullptr;
    engine::Text* flavor1Text = nullptr;
    engine::Text* flavor2Text = nullptr;
    engine::Text* flavor3Text = nullptr;
    engine::Text* completeBtnText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Text* newLockText = nullptr;
    engine::Text* passText = nullptr;
    engine::Text* nextLevelText = nullptr;
    engine::Text* decorationTipText = nullptr;
    engine::Text* ShakeBtnText = nullptr;
    engine::Text* commentText = nullptr;
    engine::Text* goRateText = nullptr;
    engine::Text* cancelText = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* soundText = nullptr;
    engine::Text* shakeText = nullptr;
    engine::Text* okText = nullptr;
    engine::Text* nothankText = nullptr;
    engine::Text* unlockText = nullptr;
    engine::Text* vipStartText = nullptr;
    engine::Text* vipSkipText = nullptr;

    engine::Image* perfectImage = nullptr;
    std::shared_ptr<engine::Material> title_vip_Material;
    std::shared_ptr<engine::Material> title_perfect_Material;
    std::shared_ptr<engine::Material> title_good_Material;

    void Deserialize(engine::ComponentReader& reader) override;

    /// Font and localised text of every label.
    void initTextContent();
    /// The language's "perfect" picture.
    void initImageContent();
    /// The language's title textures.
    void initMaterialTexture();

private:
    static std::string PictureLanguage();
};
