#pragma once

#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{
class GameObject;
class Image;
class Text;
} // namespace engine

/// The price button of the scene-upgrade view, standing over the spot of the next change: the price when
/// affordable (pulsing) or greyed when not, and the free-step picture (pulsing, with the greyed price
/// beside it as the paid copy "DisableUpgradeBtn") once a free step is due.
class UpgradeBtnControl : public engine::Component
{
public:
    engine::GameObject* btnUpgradeCash = nullptr;    // picture of the affordable button
    engine::GameObject* btnUpgradeDisable = nullptr; // picture of the greyed button
    engine::GameObject* coinEnable = nullptr;        // price group of the affordable look
    engine::GameObject* coinDisable = nullptr;       // price group of the greyed look
    engine::Text* coinEnableText = nullptr;
    engine::Text* coinDisableText = nullptr;
    UpgradeBtnTag ubs = UpgradeBtnTag::enable;
    engine::Image* bgImg = nullptr; // the button's own picture: the free-step look
    bool isAni = false;             // pulsing

    /// The name of the greyed price shown beside the free-step picture.
    static constexpr const char* kPaidCopyName = "DisableUpgradeBtn";
    /// How far the free picture and its paid copy stand apart from the spot, in reference units.
    static constexpr float kPairOffset = 90;

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDisable() override;

    /// Refreshes the button on the next frame (once, however often it is asked before that).
    void StartUpdate();
    /// After a step was applied: stops the pulse, shrinks the button away over 0.3 s, then refreshes it.
    void UpgradeBtnUpdate();
    /// The greyed look with the next step's price.
    void UpgradeBtnDisable();
    /// Whether a press now buys what the button shows: not while it shrinks or before a refresh showed it.
    bool IsPressable() const { return isShown && !isRefreshing; }
    /// "enable", "disable", "free" or "hidden", and the price text on show, for the run's record.
    std::string StateName() const;
    std::string PriceText() const;

private:
    engine::Routine Refresh();
    engine::Routine Shrink();
    engine::Routine Pulse();
    void SetLook(UpgradeBtnTag look, const std::string& price);
    void StartPulse();
    void StopPulse();
    void AddPaidCopy();
    void OnClick();
    engine::RoutineHandle refreshRoutine;
    engine::RoutineHandle pulseRoutine;
    bool isRefreshing = false; // a refresh (or the shrink before it) is under way
    bool isShown = false;      // a refresh has set a look the player can see
    bool isWired = false;
};
