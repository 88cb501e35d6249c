#pragma once

#include "data/ContentRecords.h"
#include "data/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <string>

namespace engine
{
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

/// The prize wheel scene: one free spin of the small wheel, a second one for an advertisement, then the
/// big wheel for another, and back to the level. The prize is drawn (and paid) when a spin starts; the
/// wheel then turns onto it, the slot blinks and the prize panel shows what was won.
class LuckPanel : public engine::Component
{
public:
    static inline LuckPanel* instance = nullptr;

    // Scene objects.
    engine::GameObject* prizes = nullptr; // the wheel face; its first child holds the six slots
    engine::Button* go = nullptr;
    engine::Button* noThanks = nullptr;
    engine::Button* lookAdButton = nullptr;
    engine::Button* resetButton = nullptr;
    engine::GameObject* turntablePanel = nullptr;
    engine::GameObject* turntable_core = nullptr;
    engine::GameObject* smallBg = nullptr;
    engine::GameObject* bigBg = nullptr;
    engine::GameObject* turntable = nullptr;
    engine::GameObject* turntablePointer = nullptr;
    engine::GameObject* turntableText = nullptr;
    engine::GameObject* superturntable_title = nullptr;
    engine::GameObject* prizePanel = nullptr;
    engine::Image* prizeShowImage = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* PrizeText = nullptr;
    engine::Text* goBtnSpinText = nullptr;
    engine::Text* lookAdSpinText = nullptr;
    engine::Text* noThankText = nullptr;
    engine::Text* gainBtnText = nullptr;
    engine::Text* setTitleText = nullptr;
    engine::Text* setSoundText = nullptr;
    engine::Text* SetShakeText = nullptr;

    float drawRotation = 0;
    int prize = 1;
    int weight = 0;
    std::array<engine::Image*, 6> image{};
    std::array<engine::Text*, 6> imageText{};
    std::array<const LuckGoods*, 3> luckGoods{};
    std::string coin = "LuckPrefab/CoinRaw"; // the flying coin's template
    int addCoinNum = 0;
    int luckNum = 0;
    int lessGold = 500;
    int manyGold = 1000;

    static constexpr float kSpinStart = 0.01f;
    static constexpr float kSpinEnd = 0.99f;
    static constexpr float kSpinRate = 0.802f;
    static constexpr float kSpinLongest = 6.5f;
    static constexpr float kBlink = 0.17f;

    ~LuckPanel() override;
    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Fills the wheel from the prize table; false (logged, no spin offered) when it cannot be built.
    bool Init(TurntableType _type);
    /// Draws the winning slot and pays it.
    int RandomPrize(TurntableType _type);
    /// Draws the winning slot: an item whose guaranteed spin has come, else by weight.
    int PickPrize(TurntableType _type);
    /// The spin buttons: one press, one spin, on a wheel that was built.
    void LuckDraw();
    /// Pays the prize of slot _count.
    void AddPrize(TurntableType _type, int _count);
    /// The claim button.
    void ResetTurntable();
    void BigTurntable();
    void AgainSmallTurntable() { Init(TurntableType::SmallTurntable); }
    void LookAd();
    void ChangeIndexScene();
    void CoinTextUp();
    /// "NO,THANKS": from the small wheel on to the big-wheel offer, from the big wheel back to the level.
    void NoThanksOnClick();

    TurntableType CurrentType() const { return curType_; }
    bool IsBuilt() const { return isBuilt_; }
    bool IsSpinning() const { return isSpinning_; }
    bool IsAdRunning() const { return isAdRunning_; }
    /// The wheel face's angle about z, in degrees.
    float WheelAngle() const;

private:
    engine::Routine Spin(int slot);
    engine::Routine ScaleIn();
    engine::Routine GrowPrize();
    engine::Routine ShrinkPrize();
    void ShowPrize(int slot);
    /// Adds a whole, non-negative amount written as text to "GameCoin" and lets count coins fly.
    void PayCoins(const std::string& amount, int count);
    void FlyCoins(int count);
    void ShowLater(engine::Button* button, float delay, const char* name);
    /// The background a coin slot of that amount shows; empty to keep the slot's own.
    std::string CoinBackground(const std::string& amount) const;
    const PrizeType* Slot(TurntableType type, int id) const;
    void SetWheelAngle(float degrees);
    void OfferNoSpin();

    std::array<engine::Image*, 6> slotBg_{};
    std::array<std::shared_ptr<engine::Sprite>, 6> slotBgSprite_{};
    TurntableType curType_ = TurntableType::SmallTurntable;
    bool isBuilt_ = false;
    bool isSpinning_ = false;
    bool isAdRunning_ = false;
    bool isClaiming_ = false;
    float wheelAngle_ = 0;
};
