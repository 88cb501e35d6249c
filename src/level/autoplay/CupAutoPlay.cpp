#include "level/autoplay/CupAutoPlay.h"

#include "data/G.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "level/autoplay/AutoPlayer.h"
#include "ui/ChoiceRow.h"
#include "ui/DecorateSliderController.h"
#include "ui/TapPanel.h"

#include <string>

using engine::PreferenceStore;

namespace
{
/// Presses a row's button as a tap would; false while the tap could not press it.
bool PressRowButton(engine::GameObject* rowObject, int index)
{
    ChoiceRow row(rowObject);
    engine::GameObject* button = index < row.ButtonCount() ? row.Button(index) : nullptr;
    return button && AutoPlayer::Tap(button->GetComponent<engine::Button>());
}
} // namespace

float CupAutoPlay::Aim(const std::array<float, 4>& limits)
{
    return AutoPlayer::ReleaseFraction((limits[1] + limits[2]) / 2);
}

bool CupAutoPlay::IsTapDue(float previous, float current, float aim)
{
    const float next = current + (current - previous);
    if (current == previous) return current == aim;
    return (current - aim) * (next - aim) <= 0 || (previous - aim) * (current - aim) <= 0;
}

bool CupAutoPlay::Play(AutoPlayer& player, GamePhase phase, TargetFood food, const LevelData& level,
                       const GameData& gd, const std::array<float, 4>& limits)
{
    TapPanel* hud = TapPanel::instance;
    const bool isCone = food == TargetFood::ConeIceCream;
    auto* slider = hud && hud->decorateSliderController
                       ? hud->decorateSliderController->GetComponent<DecorateSliderController>()
                       : nullptr;
    // The tap is seen a frame after it is made; once it has been judged, its title is on the HUD and the
    // arrow stands where it stopped.
    if (tappedPercent && phase != GamePhase::McLocateSpoon)
    {
        player.NoteTiming("decoration", slider ? slider->GetCurPercent() : *tappedPercent);
        tappedPercent.reset();
    }
    switch (phase)
    {
    case GamePhase::McChooseGlass:
    {
        const McGlasses* wanted = (isCone ? gd.coneIceCreamGlassesDict : gd.mcGlassesDict).Get(level.glassId);
        if (isGlassPressed || !hud || !hud->GlassButtons || !hud->GlassButtons->activeInHierarchy())
            return true;
        // The row's button with the level's item; a level whose item is not offered still ends with the
        // first.
        int index = 0;
        for (int i = 0; i < 3; ++i)
            if (wanted && PreferenceStore::GetString(G::GAME_MCFLURRY_GLASS_NAME + std::to_string(i)) ==
                              wanted->glassName)
            {
                index = i;
                break;
            }
        isGlassPressed = PressRowButton(hud->GlassButtons, index);
        return true;
    }
    case GamePhase::McChooseSpoon:
    {
        const McSpoon* wanted = (isCone ? gd.coneIceCreamSpoonDict : gd.mcSpoonDict).Get(level.spoonId);
        if (isSpoonPressed || !hud || !hud->SpoonButtons || !hud->SpoonButtons->activeInHierarchy())
            return true;
        // The row's button with the level's item; a level whose item is not offered still ends with the
        // first.
        int index = 0;
        for (int i = 0; i < 3; ++i)
            if (wanted && PreferenceStore::GetString(G::GAME_MCFLURRY_SPOON_NAME + std::to_string(i)) ==
                              wanted->spoonName)
            {
                index = i;
                break;
            }
        isSpoonPressed = PressRowButton(hud->SpoonButtons, index);
        return true;
    }
    case GamePhase::McLocateSpoon:
    {
        if (!slider || isTapped) return true;
        const float percent = slider->GetCurPercent();
        if (lastPercent && IsTapDue(*lastPercent, percent, Aim(limits)))
        {
            player.TapScreen();
            isTapped = true;
            tappedPercent = percent;
        }
        lastPercent = percent;
        return true;
    }
    default:
        return false;
    }
}
