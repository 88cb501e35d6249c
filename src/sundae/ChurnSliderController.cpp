/*
 * Drives a progress bar with cup pictures along it. Start hides the object and shows the empty
 * state; SetTimeValue then moves the fill and swaps pictures through ShowIcon, which remembers
 * what each cup shows.
 */
#include "sundae/ChurnSliderController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(ChurnSliderController)

void ChurnSliderController::Deserialize(engine::ComponentReader& r)
{
    r.Read("drinkIcons", drinkIcons);
    r.RefList("drinkImages", drinkImages);
    r.Ref("timeTiao", timeTiao);
}

void ChurnSliderController::Start()
{
    gameObject()->SetActive(false);
    // -1 stands for no picture yet, so the ShowIcon calls below are not skipped as repeats.
    shownIcons.assign(drinkImages.size(), -1);
    if (drinkIcons.size() < drinkImages.size() + 1)
        engine::Log::Error("The stir bar has " + std::to_string(drinkImages.size()) + " cups but " +
                           std::to_string(drinkIcons.size()) + " cup pictures");
    for (size_t i = 0; i < drinkImages.size(); ++i)
        ShowIcon(i, 0);
    if (timeTiao) timeTiao->SetFillAmount(0);
}

void ChurnSliderController::ShowIcon(size_t image, int icon)
{
    // SetTimeValue may run before Start has sized the list.
    if (shownIcons.size() < drinkImages.size()) shownIcons.resize(drinkImages.size(), -1);
    if (shownIcons[image] == icon) return;
    if (icon >= static_cast<int>(drinkIcons.size()) || !drinkImages[image]) return;
    drinkImages[image]->SetSprite(drinkIcons[static_cast<size_t>(icon)]);
    shownIcons[image] = icon;
}

void ChurnSliderController::SetTimeValue(float timeValue)
{
    if (timeTiao) timeTiao->SetFillAmount(timeValue);
    // At 0.7 the first two cups are filled (0.33 and 0.67 are passed). A falling value lowers the
    // fill but empties no cup.
    for (size_t i = 0; i < drinkImages.size(); ++i)
        if (timeValue > static_cast<float>(i + 1) / 3.0f) ShowIcon(i, static_cast<int>(i) + 1);
}
