#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine
{
class Image;
}

/// The HUD's stir bar: a fill that grows with the stirring and three cups along it that fill in turn.
class ChurnSliderController : public engine::Component
{
public:
    std::vector<std::string> drinkIcons; // sprite paths: [0] the empty cup, [i + 1] cup i filled
    std::vector<engine::Image*> drinkImages;
    engine::Image* timeTiao = nullptr;

    void Deserialize(engine::ComponentReader& reader) override;
    void Start() override;

    /// v of the stirring done (1 = all of it): the fill, and each cup i once v passes (i + 1) / 3.
    void SetTimeValue(float timeValue);
    /// The icon each cup image shows now (an index into drinkIcons).
    const std::vector<int>& ShownIcons() const { return shownIcons; }

private:
    void ShowIcon(size_t image, int icon);
    std::vector<int> shownIcons;
};
