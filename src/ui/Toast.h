#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{
class Image;
class Text;
} // namespace engine

/// The one-line notice: its background fades in, the text stays for a while, the background fades out and
/// the object hides. The text itself is not faded.
class Toast : public engine::Component
{
public:
    engine::Image* toastBg = nullptr;
    engine::Text* toastText = nullptr;
    /// The background's red, green and blue; its alpha is the fade's.
    engine::Color bgColor = engine::Color::clear();

    static constexpr float kFadeSeconds = 0.2f;

    void Deserialize(engine::ComponentReader& reader) override;
    /// Shows the object and runs the fade sequence. Hiding the object ends every sequence running on it.
    void ShowToast(const std::string& text, float duration);

private:
    engine::Routine ShowRoutine(std::string text, float duration);
    void SetBackgroundAlpha(float alpha);
};
