/*
 * Shortens numbers for display, parses colour text, draws random chances and animates panels in or
 * out. The number and colour helpers build on NumberText, and the lenient colour parse first tries
 * the strict one. The panel animation relies on a tween label per panel, through which its next
 * call stops the one still running.
 */
#include "data/G.h"

#include "data/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

std::string G::FormatNum(int num)
{
    // The division is done on the number as a 32-bit float, so 999999999 rounds up to 1000.00M.
    double x = static_cast<float>(num);
    // Each limit lies one above the round number, so 1000000 still takes the K line and shows
    // 1000.00K. Negative numbers reach the last line and print plain.
    if (num >= 1000000001) return NumberText::Format(x / 1e9, 2) + "B";
    if (num >= 1000001) return NumberText::Format(x / 1e6, 2) + "M";
    if (num >= 1001) return NumberText::Format(x / 1e3, 2) + "K";
    return std::to_string(num);
}

std::optional<engine::Color> G::TryColorFromString(std::string_view colorS)
{
    std::vector<std::string_view> pieces = NumberText::Split(colorS, ',');
    // Pieces after the third are ignored, and channel values are not range-checked: "1,0.5,0,9"
    // gives (1, 0.5, 0).
    if (pieces.size() < 3) return std::nullopt;
    float c[3];
    for (int i = 0; i < 3; ++i)
    {
        std::optional<float> v = NumberText::ParseFloat(pieces[i]);
        if (!v) return std::nullopt;
        c[i] = *v;
    }
    return engine::Color(c[0], c[1], c[2], 1.0f);
}

engine::Color G::ColorFromString(std::string_view colorS)
{
    if (std::optional<engine::Color> color = TryColorFromString(colorS)) return *color;
    engine::Log::Error("Colour text \"" + std::string(colorS) + "\" is not three numbers r,g,b");
    std::vector<std::string_view> pieces = NumberText::Split(colorS, ',');
    float c[3] = {0, 0, 0};
    // Salvages what it can after the error: "1,x" becomes (1, 0, 0).
    for (size_t i = 0; i < 3 && i < pieces.size(); ++i)
        c[i] = NumberText::ParseFloat(pieces[i]).value_or(0.0f);
    return engine::Color(c[0], c[1], c[2], 1.0f);
}

bool G::Guess(float probability)
{
    // With probability 0.25 the draw must exceed 0.75.
    return engine::Random::Range(0.0f, 1.0f) > 1.0f - probability;
}

engine::TweenHandle G::PanelShowAni(engine::GameObject* panel, bool isActive)
{
    using engine::Ease;
    using engine::Tween;
    if (!panel)
    {
        engine::Log::Error("PanelShowAni: no panel given");
        return {};
    }
    // One pop per panel: a running one would keep writing the scale over the new one.
    std::string label = "PanelShowAni:" + std::to_string(reinterpret_cast<std::uintptr_t>(panel));
    // Must come before the scale is reset below, or the old tween could overwrite the zero.
    Tween::Kill(label);
    engine::Transform* t = panel->transform();
    if (!isActive) return Tween::Scale(t, 0.0f, 0.5f).SetId(label);
    t->SetLocalScale(engine::Vector3::zero());
    return Tween::Sequence()
        .Append(Tween::Scale(t, 1.2f, 0.5f).SetEase(Ease::InOutCirc))
        .Append(Tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutCirc))
        .SetTarget(panel)
        .SetId(label);
}
