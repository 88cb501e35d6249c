// Closing the mould, the freezing window while the finger is held, and opening the mould.
#include "data/L.h"
#include "desserts/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "level/GameManagerStagesSupport.h"
#include "popsicle/ModelController.h"
#include "popsicle/MouldSliderController.h"
#include "popsicle/PopsicleSetting.h"
#include "popsicle/PourEmitter.h"
#include "popsicle/PourFluid.h"
#include "sdk/SDKManager.h"

#include <algorithm>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Time;
using engine::Tween;
using engine::Vector3;
using stages::SetActive;

namespace
{
/// The topping layer grade for a number of drops out of the level's count.
std::string SeasoningGrade(int drops, int count)
{
    // Integer division sets the limits. For a count of 20, up to 4 drops give "20", 5 to 16 give
    // "50" and 17 or more give "80". For a count of 3 the limits are 0 and 2, so a single drop
    // already gives "50".
    if (drops <= count / 5) return "20";
    if (drops <= 4 * count / 5) return "50";
    return "80";
}
} // namespace

std::string GameManager::SeasoningGradeFor(int drops) const
{
    return SeasoningGrade(drops, AddSeasoningCount);
}

// Starts the closing and queues its later steps by delay. The phase stays CloseMould until
// InsertWood lets the freezing begin.
void GameManager::CloseMould()
{
    // A second call would queue the delayed steps again, and the camera move in EnterFreezing is
    // relative, so it would add up.
    if (isCloseMoulding) return;
    if (curAddSeasonCount > 0)
        SDKManager::LogDesignEvent("um_g_add_seasoning", {"um_g_current_level", stages::Level(),
                                                          "um_g_seasoning_count", curAddSeasonCount});
    if (os) os->isEnabled = false;
    isCloseMoulding = true;
    if (GameScene* gs = GameScene::instance; gs && IsMakePopsicle())
    {
        // The closed lid shows the mould's outline in the tastes poured, as the body will freeze.
        std::vector<engine::Color> bands = pickedColors;
        // An upside-down mould needs the bands in the opposite order: red, white becomes white,
        // red. The copy is reversed, so pickedColors keeps the order of pouring.
        if (modelController && modelController->needUpsideDown) std::reverse(bands.begin(), bands.end());
        gs->PaintLidDecal(PreferenceStore::GetString(G::GAME_MODEL_NAME),
                          PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, 0), bands);
    }
    Tween::PlayBackwards(G::AddSeasoning);
    Tween::PlayBackwards(G::OpenMould);
    gp = GamePhase::CloseMould;
    stages::Sfx(&AudioManager::closeBox);
    Invoke("HideToNextBtn", 0.7f, [this] { HideToNextBtn(); });
    Invoke("EnterFreezing", 0.8f, [this] { EnterFreezing(); });
    Invoke("PlayCloseFx", 0.8f, [this] { PlayCloseFx(); });
    // The 1.4 s leave room for EnterFreezing, which starts at 0.8 s: its camera move ends at 1.3 s
    // and the slider's two 0.3 s scalings at 1.4 s.
    Invoke("InsertWood", 1.4f, [this] { InsertWood(); });
    HudShowToNext(false);
}

void GameManager::PlayCloseFx()
{
    SetActive(GameObject::Find("closeFx"), true);
}

void GameManager::HideToNextBtn()
{
    HudShowToNext(false);
}

// The camera moves in for every dessert; the slider and its window belong to the popsicle.
void GameManager::EnterFreezing()
{
    if (engine::Camera* cam = engine::Camera::main())
    {
        Tween::LocalMove(cam->transform(), {0.06f, 0.76f, -0.03f}, 0.5f).SetRelative();
        Tween::LocalRotate(cam->transform(), {4.3f, 0, 0}, 0.5f, engine::RotateMode::LocalAxisAdd);
    }
    if (!IsMakePopsicle()) return;
    HudShowSlider(true);
    // The window must satisfy front <= perfect <= back. The slider's OnInit reports on it when
    // there is a slider; otherwise the order is compared here, so 0.4, 0.6, 0.8 keeps the flag and
    // 0.7, 0.6, 0.8 clears it.
    stageHud.isSliderWindowSet = true;
    if (MouldSliderController* slider = HudSlider())
    {
        stageHud.isSliderWindowSet =
            slider->OnInit(openMouldFrontGoodValue, openMouldPerfectValue, openMouldBackGoodValue);
        engine::Transform* t = slider->transform();
        // Starting from zero, the slider grows past its size to 1.2 and settles at 1.0.
        t->SetLocalScale(Vector3::zero());
        engine::TweenHandle seq = Tween::Sequence();
        seq.Append(Tween::Scale(t, 1.2f, 0.3f));
        seq.Append(Tween::Scale(t, 1.0f, 0.3f));
    }
    else if (openMouldPerfectValue < openMouldFrontGoodValue ||
             openMouldBackGoodValue < openMouldPerfectValue)
        stageHud.isSliderWindowSet = false;
}

// Ends the closing and opens the way to freezing, once per driver. A popsicle waits 0.3 s for its
// stick, or for a delay of the same length when there is none; another dessert freezes at once
// unless its stage returns true.
void GameManager::InsertWood()
{
    if (isWoodInserted) return;
    isWoodInserted = true;
    HudShowToNext(false);
    if (modelController) modelController->SetRegionType(0);
    // Kept as one callable because the tween's end, the delay and the direct call must all enter
    // the phase and show the hint together.
    auto freeze = [this]
    {
        gp = GamePhase::Freezing;
        HudShowHoldHint(true, L::_("HOLD TO FREEZE"));
    };
    if (IsMakePopsicle())
    {
        GameObject* anchor = ScenePopsicleAnchor();
        // Under the shaken object the popsicle moves with the mould; FreezingClick takes it out
        // again.
        if (anchor && MouldShakePos) anchor->transform()->SetParent(MouldShakePos->transform(), true);
        GameObject* stick = SceneStick();
        if (stick)
            Tween::LocalMoveX(stick->transform(), modelController ? modelController->stickDepth : 0.0f, 0.3f)
                .OnComplete(freeze);
        else
            Invoke("Freezing", 0.3f, freeze);
    }
    else if (!stages->InsertWood())
        freeze();
    DestoryEmitters();
}

void GameManager::FreezeStart()
{
    // The dessert's own stage is asked first, and true means it has dealt with the step, so the
    // shared code is skipped.
    if (stages->FreezeStart()) return;
    SceneIncreaseFire(true);
    isReduceFreezing = false;
}

// Advances the hold by one frame. While time remains it updates the slider and shakes the mould;
// once openMouldTimer reaches openMouldMaxTimer it opens the mould itself.
void GameManager::Freezing()
{
    if (stages->Freezing()) return;
    timer += Time::deltaTime;
    if (timer > 0.1f)
    {
        Haptics::Feedback(0.5f);
        timer = 0;
    }
    // The sound plays on the frame where the timer stands full, then the countdown refills it at
    // zero, which repeats the sound about every 0.7 s of freezing.
    if (audioTimer >= 0.7f) stages::Sfx(&AudioManager::mouldShake);
    audioTimer -= Time::deltaTime;
    if (audioTimer <= 0) audioTimer = 0.7f;
    HudShowHoldHint(false);

    openMouldTimer += Time::deltaTime;
    if (openMouldTimer < openMouldMaxTimer)
    {
        float fraction = openMouldTimer / openMouldMaxTimer;
        if (IsMakePopsicle())
        {
            stageHud.sliderValue = fraction;
            if (MouldSliderController* slider = HudSlider()) slider->SetTimeValue(fraction);
            if (fraction > openMouldPerfectValue)
            {
                // The slider swells once, on the first frame past the perfect mark. Later frames
                // leave here, before the opening check and the shake; that first frame still runs
                // both.
                if (isIncreaseScale) return;
                isIncreaseScale = true;
                if (MouldSliderController* slider = HudSlider()) slider->IncreaseScale();
            }
        }
        // The 0.01 margin lets the mould open just before the front mark: with a mark of 0.5 and a
        // limit of 4 s, from a little over 1.96 s.
        if (openMouldFrontGoodValue - fraction < 0.01f) isCanOpenMould = true;
        MouldShake();
        return;
    }
    // The time is up: the mould opens whatever marks the frame skipped or the window's order.
    isCanOpenMould = true;
    // Set before the call because FreezingClick either hands over to the dessert's stage or moves
    // the phase on to FinishOpenMould.
    gp = GamePhase::Waiting;
    FreezingClick();
}

void GameManager::MouldShake()
{
    if (!IsMakePopsicle()) return;
    SetActive(GameObject::Find("douDongFx"), true);
    if (MouldShakePos)
    {
        engine::Transform* t = MouldShakePos->transform();
        // The turn is tested before the step. With steps of 0.04 the offset runs 0.04, 0.08, 0.12,
        // then the sign flips and the next step lands on 0.08, back inside the limit.
        if (std::fabs(t->position().x - mouldOriginPos.x) >= 0.1f) MouldShakeDirection = -MouldShakeDirection;
        t->SetPosition(t->position() + Vector3{MouldShakespeed * MouldShakeDirection, 0, 0});
        t->Rotate({0, 0, 0.05f * MouldShakeDirection}, engine::Space::World);
    }
    timer += Time::deltaTime;
    if (timer > duration)
    {
        Haptics::Feedback(0.5f);
        timer = 0;
    }
}

// Puts the mould back on its recorded position and upright, since the shake may stop at any
// offset. A popsicle anchored under it returns as well.
void GameManager::MouldShakeUp()
{
    isReduceFreezing = true;
    SetActive(GameObject::Find("douDongFx"), false);
    if (MouldShakePos)
    {
        MouldShakePos->transform()->SetPosition(mouldOriginPos);
        MouldShakePos->transform()->SetRotation(engine::Quaternion::identity());
    }
}

void GameManager::MouldShakeAni()
{
    SetActive(GameObject::Find("douDongFx"), true);
    if (MouldShakePos)
    {
        engine::Transform* t = MouldShakePos->transform();
        // The division is cut to whole swings: 2 s / 0.075 s gives 26 swings, which last 1.95 s.
        int repeats = static_cast<int>(openMouldMaxTimer / 0.075f);
        // Both sequences carry ids so that FreezingClick can kill them when the mould opens.
        engine::TweenHandle move = Tween::Sequence().SetId(G::MouldShakePosition);
        move.Append(Tween::LocalMove(t, {-0.1f, 0, 0}, 0.075f)
                        .SetRelative()
                        .SetLoops(repeats, engine::LoopType::Yoyo));
        move.Append(Tween::LocalMove(t, {0.2f, 0, 0}, 0.075f).SetRelative());
        engine::TweenHandle turn = Tween::Sequence().SetId(G::MouldShakeRotate);
        turn.Append(Tween::LocalRotate(t, {0, 0, -1}, 0.075f, engine::RotateMode::LocalAxisAdd)
                        .SetLoops(repeats, engine::LoopType::Yoyo));
        turn.Append(Tween::LocalRotate(t, {0, 0, 2}, 0.075f, engine::RotateMode::LocalAxisAdd));
    }
    StartRoutine(ShakeHaptics());
}

// Pulses until the phase leaves Freezing, so it needs no stop call; started in another phase it
// ends at once. With frames of 0.03 s the clock passes 0.1 on the fourth, at 0.12.
engine::Routine GameManager::ShakeHaptics()
{
    float clock = 0;
    while (gp == GamePhase::Freezing)
    {
        clock += Time::deltaTime;
        if (clock > 0.1f)
        {
            Haptics::Feedback(0.5f);
            clock = 0;
        }
        co_await engine::WaitForSeconds{0};
    }
}

void GameManager::FogFxAppear()
{
    SetActive(fogFx, true);
    stages::Sfx(AudioEffectGroup::Steam);
}

void GameManager::EnterFinishOpenMould()
{
    isCanOpenMould = true;
    HudShowFinishBtn(true);
}

// Stops the shake and, if the window has been reached, opens the mould. The released popsicle and
// the mould go back to their starting poses first, so the opening moves begin from a known place.
void GameManager::FreezingClick()
{
    if (stages->FreezingClick()) return;
    // A limit of zero counts as fully frozen and avoids the division. The last frame can
    // overshoot, for example 2.05 / 2 = 1.025, which is why the celebration value is capped at 1.
    float a = openMouldMaxTimer > 0 ? openMouldTimer / openMouldMaxTimer : 1.0f;
    if (GameObject* anchor = ScenePopsicleAnchor(); anchor && IsMakePopsicle())
    {
        anchor->transform()->SetParent(nullptr, true);
        anchor->transform()->SetPosition(popsicleOriginPos);
        anchor->transform()->SetRotation(engine::Quaternion::identity());
    }
    if (MouldShakePos)
    {
        MouldShakePos->transform()->SetPosition(mouldOriginPos);
        MouldShakePos->transform()->SetRotation(engine::Quaternion::identity());
    }
    SetActive(GameObject::Find("douDongFx"), false);
    HudShowFinishBtn(false);
    // Too early, the mould stays shut: the shake has been reset above, but the phase and the
    // slider are left alone.
    if (!isCanOpenMould) return;
    // One opening per level: a late release after the automatic opening would judge a second time.
    if (isMouldOpened) return;
    isMouldOpened = true;

    HudShowSlider(false);
    if (IsMakePopsicle())
    {
        CreateTexture();
        // The loose pieces give way to one ready-made layer chosen by grade. The list is cleared
        // afterwards so that no pointer to a destroyed piece stays in it.
        for (GameObject* piece : seasonings)
            if (piece && !piece->isDestroyed()) GameObject::Destroy(piece);
        seasonings.clear();
        if (isAddSeasoning)
        {
            seasoningGrade = SeasoningGradeFor(curAddSeasonCount);
            // The path ends in model name, grade and material type, so grade 50 with material 2
            // ends in "_50_2".
            std::string path = "SeasoningPrefab/PopsicleSeasoning_/" +
                               PreferenceStore::GetString(G::GAME_MODEL_NAME) + "_" + seasoningGrade + "_" +
                               std::to_string(levelData->materialType);
            GameObject* layer =
                engine::Prefab::Instantiate(path, popsicleObj ? popsicleObj->transform() : nullptr);
            if (layer) layer->transform()->SetLocalPosition(Vector3::zero());
        }
        Invoke("FogFxAppear", 0.2f, [this] { FogFxAppear(); });
        // A shake still running would go on moving the mould while it opens.
        Tween::Kill(G::MouldShakePosition);
        Tween::Kill(G::MouldShakeRotate);
        FinishOpenMould();
    }
    gp = GamePhase::FinishOpenMould;
    HudCelebration(std::min(a, 1.0f));
    SDKManager::LogDesignEvent("um_g_open_mould",
                               {"um_g_current_level", stages::Level(), "um_g_event_status", "Success"});
}

void GameManager::FinishOpenMould()
{
    if (isFinishing) return;
    isFinishing = true;
    HudShowHoldHint(false);
    SetActive(popsicleObj, true);
    // The stick joins the popsicle before the mould opens, so that both leave it together.
    if (GameObject* stick = SceneStick(); stick && popsicleObj)
        stick->transform()->SetParent(popsicleObj->transform(), true);
    SceneOpenMouldBase([this] { OnMouldBoxOpen(); });
    DestoryUnTriggerSeasoning();
}

// Runs as the callback of the opening mould and chooses the way on: a recipe with a sauceType
// other than 0 leads to the dip, while no recipe or type 0 leads straight to ShowOffPopsicle.
void GameManager::OnMouldBoxOpen()
{
    Haptics::Feedback(0.5f);
    stages::Sfx(AudioEffectGroup::Freezing);
    LevelData* recipe = stages::CurPopsicleRecipe(*gameData);
    bool isDip = recipe && recipe->sauceType != 0;
    float pause = 0.6f;
    if (isDip)
    {
        if (os) os->isEnabled = true;
        SceneLoadSauce();
        SetActive(SceneBucket(), true);
        SetActive(EnterSoildColorPlane, false);
        PreferenceStore::SetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f);
        OPRS.clear();
        if (chocolateEmitter)
        {
            OPRS.push_back(chocolateEmitter);
            SceneMainCameraAddParticle();
            chocolateEmitter->SetActive(true);
            if (auto* pour = chocolateEmitter->GetComponent<PourEmitter>())
                if (PourFluid* fluid = EnsurePourFluid())
                {
                    pour->Join(fluid->solver);
                    pour->SetSpeed(6);
                }
        }
        pause = 0.5f;
    }

    GameObject* anchor = ScenePopsicleAnchor();
    engine::Camera* cam = engine::Camera::main();
    // Shared by the sequence and the version without an anchor. It must run after the popsicle's
    // last move, because it stores the anchor's height as the dip's target and opens the AddCuiPi
    // phase to touch.
    auto enterDip = [this, anchor]
    {
        if (popsicle) popsicle->ToggleTargetLine(true);
        if (popsicle && popsicle->targetLine)
        {
            engine::Transform* line = popsicle->targetLine->transform();
            if (auto* r = popsicle->targetLine->GetComponent<engine::Renderer>())
            {
                engine::Material* m = r->material();
                // The colour swings back and forth without end, so the tween is given the line as
                // its target.
                Tween::ColorTo([m] { return m->color(); }, [m](engine::Color c) { m->SetColor(c); },
                               engine::Color::FromBytes(0xFF, 0xF4, 0xA8, 0xFF), 1.0f)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetTarget(popsicle->targetLine);
            }
            engine::TweenHandle pop = Tween::Sequence();
            pop.Append(Tween::Scale(line, 1.2f, 0.25f));
            pop.Append(Tween::Scale(line, 1.0f, 0.25f));
        }
        gp = GamePhase::AddCuiPi;
        cuiPiPopsicleTargetY = anchor ? anchor->transform()->localPosition().y : 0.0f;
    };

    // The delays match the sequence below: 0.3 + 0.6 + 1.0 = 1.9 s to the show-off, or 0.3 + 0.5 +
    // 2.0 = 2.8 s to the dip.
    if (!anchor)
    {
        // Without the scene's anchor the steps keep their timing so the level still plays to its end.
        float rest = 0.3f + pause + (isDip ? 2.0f : 1.0f);
        if (isDip)
        {
            HudShowDipInstruction(true);
            Invoke("EnterDip", rest, enterDip);
        }
        else
            Invoke("ShowOffPopsicle", rest, [this] { ShowOffPopsicle(); });
        HudShowTargetBackdrop(false);
        return;
    }
    engine::Transform* t = anchor->transform();
    engine::TweenHandle seq = Tween::Sequence();
    seq.Append(Tween::LocalRotate(t, {0, 0, 15}, 0.3f, engine::RotateMode::LocalAxisAdd));
    seq.Join(Tween::LocalMove(t, {0, 0.6f, 0}, 0.3f).SetRelative());
    seq.AppendInterval(pause);
    if (!isDip)
    {
        // The show-off starts when this 1.0 s move ends, with the camera and the turn still 0.5 s
        // from done. Its own anchor and camera tweens begin 2 s or more later, so they do not
        // overlap.
        seq.Append(Tween::LocalMove(t, {0, 9.56f, 3.75f}, 1.0f).OnComplete([this] { ShowOffPopsicle(); }));
        if (cam) seq.Join(Tween::LocalMove(cam->transform(), {0, 12.3f, 5.7f}, 1.5f));
        seq.Join(Tween::LocalRotate(t, {0, -90, -40}, 1.5f));
    }
    else
    {
        seq.Append(Tween::LocalMove(t, {0, 0.5f, 0}, 1.0f).SetRelative());
        seq.AppendCallback([this] { HudShowDipInstruction(true); });
        if (cam)
        {
            seq.Append(Tween::LocalRotate(cam->transform(), {-44.21f, 0, 0}, 1.0f,
                                          engine::RotateMode::LocalAxisAdd));
            seq.Join(Tween::LocalMove(cam->transform(), {-3.679f, -1.91f, 1.74f}, 1.0f).SetRelative());
            seq.Join(Tween::LocalRotate(t, {0, 90, 90}, 1.0f));
        }
        else
            seq.Append(Tween::LocalRotate(t, {0, 90, 90}, 1.0f));
        // Join runs beside the tween appended last, so both branches above must append one. The
        // move's end, 2.8 s after the start, enters the dip at a local height of 10.38.
        seq.Join(Tween::LocalMove(t, {-3.69f, 10.38f, 1.06f}, 1.0f).OnComplete(enterDip));
    }
    // The sequence has only been built by now, so the backdrop goes at once and not after the
    // moves.
    HudShowTargetBackdrop(false);
}
