#pragma once

#include "data/Enums.h"
#include "engine/core/Vector.h"

#include <string>

namespace engine
{
class GameObject;
class Image;
} // namespace engine

/// The guests' calls into the interface, the scene staging and the sound, kept in one place.
class GuestLinks
{
public:
    GuestLinks() = delete;

    /// Shows the thought bubble with its pivot at a screen point (pixels, origin bottom-left).
    static void ShowBubbleAt(engine::Image* bubble, engine::Vector3 screenPoint);
    /// Puts the sprite at a resource path on the bubble's first child image.
    static void SetBubblePicture(engine::Image* bubble, const std::string& spritePath);
    /// The staging's bottom pad, which swings up while the guest eats; nullptr without a staging.
    static engine::GameObject* BottomPad();
    /// Plays the eating sound of a dessert once (popsicle and taiyaki have one; the others are silent).
    static void PlayEatSound(TargetFood food);
};
