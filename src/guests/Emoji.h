#pragma once

#include "data/Enums.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine
{
class Image;
class Sprite;
} // namespace engine

/// The HUD's emoji bubble over the guest: one picture per expression.
class Emoji : public engine::Component
{
public:
    engine::Image* emojiImg = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> emojis; // indexed by Expression, six entries

    void Deserialize(engine::ComponentReader& reader) override;

    /// Shows the bubble with the picture of the expression.
    void SetExpression(Expression expression);
    void Hide();
};
