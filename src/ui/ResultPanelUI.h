#pragma once

#include "data/ContentRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine
{
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

class ProgressController;
class UnlockPanel;

/// The result panel inside the HUD: three score bars filled one after another, a star per point, the
/// level's coins (paid at once when it opens) and, once the player continues, the coin shower into the
/// HUD's counter.
class ResultPanelUI : public engine::Component
{
public:
    static inline ResultPanelUI* instance = nullptr;

    engine::GameObject* startCoinPos = nullptr;
    engine::GameObject* targetCoinPos = nullptr;
    engine::GameObject* starGroup = nullptr;
    engine::GameObject* ProgressGroup = nullptr;
    engine::Text* resultLevelText = nullptr;
    engine::Text* addCoinText = nullptr;
    engine::Image* targetPopsicleIcon = nullptr;
    engine::Button* continueBtn = nullptr;
    engine::Button* resetBtn = nullptr;
    /// The unlock panel the continue button opens; its sibling "UnlockPanel" when not set on the object.
    UnlockPanel* unlockPanel = nullptr;

    int coinNum = 0;
    int gameLevel = 0;
    bool isMakePopsicle = false;
    bool isMakeSnapperBake = false;
    bool isMakeMcFlurry = false;
    bool isMakeConeIceCream = false;

    ~ResultPanelUI() override;
    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    /// Fills the panel and pays the level's coins; once per level.
    void OnInit();
    /// The bars, the third star, the captions and the star routine.
    void SettingProgress();
    /// Starts the coin shower (the player continued to the unlock panel).
    void SettingLevelReward();
    void FlyCoins(int count);

    /// The reward level this load plays, or nothing.
    static const RewardLevel* CurrentRewardLevel();

private:
    engine::Routine StarRoutine();
    engine::Routine ButtonRoutine();
    std::vector<ProgressController*> Bars() const;
    UnlockPanel* FindUnlockPanel();
    void WireButtons();
    bool isWired = false;
    bool isInitDone = false;
};
