// The cone's piping: while the finger is down a stream falls from the nozzle onto the cream's tip and the
// tube grows along the spiral; each taste has its time to lay and the level its limit.
#include "cone/ConeStages.h"

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "desserts/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "level/LevelDriver.h"
#include "level/UserInput.h"
#include "streams/McEmitterSetting.h"
#include "streams/SpiralCream.h"
#include "streams/Stream.h"
#include "streams/TolmCurvedLine3D.h"

#include <algorithm>
#include <string>

using engine::Time;
using engine::Vector3;

namespace
{
[[maybe_unused]] const bool registered = DessertStages::Register(TargetFood::ConeIceCream, [](LevelDriver& d)
                                                                 { return std::make_unique<ConeStages>(d); });

constexpr float kEndCap = 0.32f;
constexpr float kColourCharge = 0.15f;
constexpr float kRainbowInterval = 0.6f;
} // namespace

McEmitterSetting* ConeStages::Machine()
{
    GameScene* gs = GameScene::instance;
    return gs && gs->mcEmitterMachine ? gs->mcEmitterMachine->GetComponent<McEmitterSetting>() : nullptr;
}

TolmCurvedLine3D* ConeStages::Tube()
{
    GameScene* gs = GameScene::instance;
    return gs && gs->coneIceCreamGo ? gs->coneIceCreamGo->GetComponent<TolmCurvedLine3D>() : nullptr;
}

// ---- Taste pick ----

void ConeStages::TastePicked(const engine::Color& color)
{
    isTasteClosed = false;
    if (McEmitterSetting* m = Machine())
    {
        TolmCurvedLine3D* tube = Tube();
        m->SetColor(color, tube ? tube->max_length : 0.0f);
    }
    // The spiral is laid out once, at the first taste: later tastes go on along the same path.
    if (!isSpiralBuilt) BuildSpiral();
}

void ConeStages::BuildSpiral()
{
    isSpiralBuilt = true;
    GameScene* gs = GameScene::instance;
    SpiralCream* spiral =
        gs && gs->coneIceCreamGo ? gs->coneIceCreamGo->GetComponent<SpiralCream>() : nullptr;
    if (!spiral)
    {
        engine::Log::Error("The cone's cream has no SpiralCream: nothing to pipe along");
        return;
    }
    const LevelData* level = driver.levelData;
    const GameData* gd = G::dc.gd.get();
    const ConeIceCreamCurve* curve =
        level && gd ? gd->coneIceCreamCurveDict.Get(level->coneIceCreamCurveDatas) : nullptr;
    if (curve && curve->curveDatas.size() >= 2)
    {
        spiral->SetRadius(curve->curveDatas);
        return;
    }
    // Bad content still pipes a cone: the spiral keeps the radii its template gives.
    engine::Log::Error("关卡 " + std::to_string(level ? level->id : 0) + " 的冰淇淋曲线 " +
                       std::to_string(level ? level->coneIceCreamCurveDatas : 0) +
                       (curve ? " 少于2个半径" : " 在配置中没有找到") + ", 用默认的螺旋");
    spiral->UpdateCream();
}

// ---- Pressing and laying ----

void ConeStages::MakeIceCreamStart()
{
    driver.HudShowHoldHint(false, {});
    driver.ClickCoinFxShow();
    driver.ClickCoinFxFollow();
    McEmitterSetting* m = Machine();
    if (!m) return;
    if (driver.isFollowEndPosition)
    {
        // The last stream is still falling away: this press lays nothing.
        if (m->IsDropping()) return;
        if (driver.pourTime <= driver.AddWaterMaxTime) driver.isFirstPourWater = true;
        Dispense();
        return;
    }
    // The first press of the level brings the nozzle over the cream's tip; cream flows from the next move.
    if (!driver.isFirstMoveToEndPosition)
    {
        driver.isFirstMoveToEndPosition = true;
        m->DispenserGetReady(true);
    }
}

void ConeStages::Dispense()
{
    McEmitterSetting* m = Machine();
    if (!m) return;
    driver.HudShowHoldHint(false, {});
    if (driver.mcCaozuoganCo)
    {
        driver.Host().StopRoutine(driver.mcCaozuoganCo);
        driver.mcCaozuoganCo = {};
    }
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(AudioEffectGroup::Squeeze, 0, 1);
    m->DispenserGetReady(false);
    m->StartDispense();
    if (m->coneStream) m->FollowEndPosition();
    if (driver.capLengthCoAdd)
    {
        m->StopRoutine(driver.capLengthCoAdd);
        driver.capLengthCoAdd = {};
    }
    driver.capLengthCoSubtract = m->StartRoutine(m->SetValueLerp(kEndCap, 0, false));
    isDispensePressed = true;
}

void ConeStages::MakeIceCream()
{
    driver.timer += Time::deltaTime;
    if (driver.timer > driver.duration)
    {
        Haptics::Feedback(0.5f);
        driver.timer = 0;
    }
    // Until a press has dispensed, a held finger keeps asking: this is how the first press starts to pour
    // once the nozzle has arrived.
    if (!isDispensePressed) MakeIceCreamStart();
}

float ConeStages::TasteTime()
{
    const int i = driver.curEmitterIndex;
    float t = 0;
    if (i >= 0 && i < static_cast<int>(driver.EmitterTimes.size()))
        t = driver.EmitterTimes[static_cast<size_t>(i)];
    if (t <= 0 && loggedTimeIndex != i)
    {
        loggedTimeIndex = i;
        engine::Log::Error("关卡 " + std::to_string(driver.levelData ? driver.levelData->id : 0) + " 的第 " +
                           std::to_string(i + 1) + " 个口味没有配置时间, 一出奶油就算完成");
    }
    return std::max(t, 0.0f);
}

void ConeStages::MakeIceCream_()
{
    McEmitterSetting* m = Machine();
    // Cream is laid only while a stream joins the nozzle to the tip.
    if (!m || !m->IsReachedEndIndex() || m->IsReachedStartIndex()) return;
    const float dt = Time::deltaTime;
    driver.emitterTimer += dt;
    driver.pourTime += dt;
    driver.specialConeCreamTimer += dt;
    m->FollowCream();

    const float t = TasteTime();
    // The bar stands at 85 % when the taste's time is reached; a taste without a time is reached at once.
    driver.HudSetTipFill(t > 0 ? driver.pourTime / (t * 100.0f / 85.0f) : 0.85f);
    RotateCaokong(Vector3::Lerp(Vector3::zero(), {100, 0, 0}, std::clamp(driver.emitterTimer, 0.0f, 1.0f)));
    if (m->coneStream) m->FollowEndPosition();

    if (m->IsEndCream())
    {
        MakeIceCreamEnd(true);
        return;
    }

    // The rainbow cone changes colour as it is laid, but only once a right taste is in it.
    if (driver.specialConeCreamTimer > kRainbowInterval && driver.levelData &&
        driver.levelData->isSpecialCone == 1 && driver.correctWaterCount >= 1)
    {
        if (GameScene* gs = GameScene::instance) gs->ChangeConeColor();
        driver.specialConeCreamTimer = 0;
    }

    const float limit = driver.AddWaterMaxTime;
    if (limit > t)
    {
        if (driver.pourTime > limit)
        {
            StopPress();
            CloseTaste(false);
            return;
        }
        if (driver.pourTime > t && !driver.isCanNextWater)
        {
            if (!driver.emitterPosXZ.empty())
            {
                driver.isCanNextWater = true;
                driver.emitterPosXZ.erase(driver.emitterPosXZ.begin());
            }
            if (driver.emitterPosXZ.empty() &&
                (driver.gp == GamePhase::PourWater || driver.gp == GamePhase::MakeCurveConeIceCream))
                driver.HudShowToAddSeasoning(true);
            if (!UserInput::IsTouching())
            {
                MakeIceCreamEnd(false);
                if (driver.gp != GamePhase::MakeCurveConeIceCream) return;
            }
            driver.HudShowHoldHint(false, {});
        }
        else if (driver.pourTime > t && driver.isCanNextWater)
            return;
        // Each new colour laid costs the level's limit 0.15 s.
        const engine::Color picked =
            driver.pickedColors.empty() ? engine::Color::white() : driver.pickedColors.back();
        const bool isCharged = std::any_of(driver.beAddedColorLst.begin(), driver.beAddedColorLst.end(),
                                           [&](const engine::Color& c) { return c == picked; });
        if (!isCharged)
        {
            driver.beAddedColorLst.push_back(picked);
            driver.AddWaterMaxTime -= kColourCharge;
        }
    }
    else if (limit < t)
        engine::Log::Error("配置时间的最大值小于最小值");
    else if (driver.pourTime > t && !driver.isFinishPour)
    {
        if (!driver.emitterPosXZ.empty()) driver.emitterPosXZ.erase(driver.emitterPosXZ.begin());
        driver.isFinishPour = true;
        StopPress();
        CloseTaste(false);
        return;
    }

    if (TolmCurvedLine3D* tube = Tube(); tube && tube->max_length > tube->TotalDistance()) m->StopDispense();
}

void ConeStages::StopPress()
{
    driver.HideClickCoinFx();
    McEmitterSetting* m = Machine();
    if (!m) return;
    m->StopDispense();
    if (driver.capLengthCoSubtract)
    {
        m->StopRoutine(driver.capLengthCoSubtract);
        driver.capLengthCoSubtract = {};
    }
    if (driver.capLengthCoAdd) m->StopRoutine(driver.capLengthCoAdd);
    driver.capLengthCoAdd = m->StartRoutine(m->SetValueLerp(0, kEndCap, true));
    if (driver.mcCaozuoganCo) driver.Host().StopRoutine(driver.mcCaozuoganCo);
    PourWaterUp();
}

void ConeStages::CloseTaste(bool isEndCream)
{
    // A taste closes once: a release in the same frame as the time running out must not count it twice.
    if (isTasteClosed) return;
    isTasteClosed = true;
    driver.HudShowTipGroup(false);
    driver.EnterCloseMould(isEndCream);
    driver.HudCelebration(-1);
    AdvanceTaste();
}

void ConeStages::AdvanceTaste()
{
    if (driver.isFirstChooseWater) return;
    // The counter never runs past the last of the three taste slots.
    driver.curEmitterIndex = std::min(driver.curEmitterIndex + 1,
                                      static_cast<int>(std::max<size_t>(driver.EmitterTimes.size(), 1)));
}

void ConeStages::MakeIceCreamEnd(bool isEndCream)
{
    StopPress();
    if (driver.pourTime > TasteTime() || isEndCream)
        CloseTaste(isEndCream);
    else
        driver.HudShowHoldHint(true, {});
    if (!isEndCream) driver.Host().Invoke("MakeIceCreamEnd_", 0.4f, [this] { MakeIceCreamEnd_(); });
}

void ConeStages::MakeIceCreamEnd_()
{
    // A finger that came down while the last stream fell gets its stream now, aimed at the tip as a press
    // would be; never a second stream beside one still pouring, and never once the taste has closed.
    if (UserInput::IsTouching() && driver.gp == GamePhase::MakeCurveConeIceCream &&
        driver.isFollowEndPosition)
    {
        McEmitterSetting* m = Machine();
        const bool isPouring = m && m->coneStream && m->coneStream->dispensing;
        if (m && !isPouring) Dispense();
    }
    if (driver.gp != GamePhase::MakeCurveConeIceCream) driver.HudShowHoldHint(false, {});
}

// ---- Toppings after the decoration ----

void ConeStages::StartToppings()
{
    if (engine::Camera* cam = engine::Camera::main())
    {
        engine::Tween::Move(cam->transform(), {0, 13.36f, 5.52f}, driver.duration);
        engine::Tween::Rotate(cam->transform(), {43.934f, 180, 0}, driver.duration);
        cam->SetFieldOfView(20);
    }
    if (GameScene* gs = GameScene::instance; gs && gs->mcFlurryShelf)
    {
        engine::Transform* t = gs->mcFlurryShelf->transform();
        t->SetPosition(t->position() + Vector3{0, 0, 1});
        gs->mcFlurryShelf->SetActive(true);
        engine::Tween::MoveZ(t, t->position().z - 1, driver.duration);
    }
    CreateMcFlurrySeasoning();
}
