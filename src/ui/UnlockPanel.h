#pragma once

#include "data/ContentRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

/// The panel after the result: how far the player has come toward the next item of the unlock queue
/// ("Locked" view, with a slot per level of the current stage), or the item just won ("Unlocked" view).
/// Its continue buttons lead to the next level, or to the prize wheel after a wheel level.
class UnlockPanel : public engine::Component
{
public:
    static inline UnlockPanel* _instance = nullptr;

    engine::Image* lockBgImage_lockPanel = nullptr;
    engine::Image* unlockImage_lockPanel = nullptr;
    engine::Text* unlockDegreeText = nullptr;
    engine::GameObject* box = nullptr;
    engine::GameObject* adButton = nullptr;
    engine::GameObject* notAdButton = nullptr;
    engine::Image* unlockImage_unlockPanel = nullptr;
    engine::GameObject* unlock_bg = nullptr;
    engine::Text* unlockText = nullptr;
    engine::Button* nextButton = nullptr;
    engine::GameObject* light_gb = nullptr;
    /// Inside adButton: the button that unlocks the offered item by an advertisement.
    engine::Button* lockAdButton = nullptr;
    /// Optional: opens the shop from the unlocked view.
    engine::Button* shopButton = nullptr;
    bool isNext = false;

    /// The item the panel shows (the one an advertisement would unlock); nullptr before it is built.
    UnlockGoods* curGoods = nullptr;

    UnlockPanel();
    ~UnlockPanel() override;
    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    /// The result panel's continue: starts the coin shower and builds the panel a second later.
    void UnlockUI();
    /// Builds and shows the panel, or goes on to the next level when there is nothing to show.
    void UnlockUI_();
    /// Unlocks the offered item by a rewarded advertisement.
    void LockAd();
    /// Opens the shop (the HUD's shop button calls it too).
    static void ChangeShopScene();
    void ChangeLuckScene();

    /// What each build of the panel in this run showed, for the headless dump and the tests.
    struct Shown
    {
        int level = 0;
        std::string view; // "Locked", "Unlocked", or why nothing was shown: "reward", "outside", "queueEnd"
        int item = 0;     // UnlockGoods id, 0 when none
        int percent = 0;  // where the fill goes
        int order = 0;    // "UnlockOrder" and "UnlockDegree" once built
        int degree = 0;
    };
    static const std::vector<Shown>& History();
    static void ClearHistory();

private:
    engine::Routine FillRoutine(engine::Image* image, UnlockGoods* item, engine::Text* text);
    void ShowProgressView(const std::array<std::shared_ptr<engine::Sprite>, 2>& p, UnlockGoods* item);
    void FillSlots();
    void NextLevel();
    void SelfContinue();
    void WireButtons();
    engine::Button* FirstButtonIn(engine::GameObject* group) const;
    engine::Button* ContinueButtonIn(engine::GameObject* group) const;
    engine::GameObject* View(const char* name) const;
    void Record(const char* view, const UnlockGoods* item);
    bool isWired = false;
    float fillTarget = 0;
};
