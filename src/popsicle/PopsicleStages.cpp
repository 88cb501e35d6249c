/*
 * Drives the popsicle level from the closed mould to the finished treat, keeping its state in
 * LevelDriver and the dip's height and score in PreferenceStore. After the freeze is judged,
 * CreateTexture builds the painted popsicle, the mould opens and RiseFromMould lifts it out. A
 * recipe without sauce goes straight to the show-off, while one with sauce enters the dip. There
 * AddCuiPi lowers the popsicle and AddCuiPiUp raises it and checks the depth; once the dip is
 * finished, it is scored and ShowDipped presents the result.
 */
#include "popsicle/PopsicleStages.h"

#include "audio/Haptics.h"
#include "data/G.h"
#include "data/GameData.h"
#include "desserts/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "level/LevelDriver.h"
#include "level/StageSteps.h"
#include "popsicle/ModelController.h"
#include "popsicle/MouldSliderController.h"
#include "popsicle/PopsiclePainter.h"
#include "popsicle/PopsicleSetting.h"
#include "popsicle/PourEmitter.h"
#include "popsicle/PourFluid.h"
#include "sdk/SDKManager.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Time;
using engine::Tween;
using engine::Vector3;
using stages::SetActive;

namespace
{
// The constant exists for its initialiser, which hands the factory to DessertStages when the
// program's statics are set up; nothing reads it afterwards.
[[maybe_unused]] const bool registered = DessertStages::Register(
    TargetFood::Popsicle, [](LevelDriver& d) { return std::make_unique<PopsicleStages>(d); });

// The chocolate pool inside the bucket (bucket-local units): a floor just under the scene's chocolate
// surface so a small batch of particles fills it to the coat's edge.
constexpr float kDipBasinRadius = 0.52f;
constexpr float kDipBasinBottom = 0.6f;
constexpr float kDipBasinTop = 0.9f;
constexpr float kDipParticleRadius = 0.05f;
constexpr int kDipParticleBudget = 260;

/// The topping layer grade for a number of drops out of the level's count.
std::string SeasoningGrade(int drops, int count)
{
    // Integer thresholds at one fifth and four fifths of the count. With the 70 that InitStages
    // sets, up to 14 drops give "20", 15 to 56 give "50" and 57 or more give "80".
    if (drops <= count / 5) return "20";
    if (drops <= 4 * count / 5) return "50";
    return "80";
}
} // namespace

void PopsicleStages::InitStages()
{
    LevelDriver& d = driver;
    d.TakeOpenMouldWindow(false);
    d.bottle = d.jiangLiaoGuanPopsicle;
    d.InitEmitter();
    PreferenceStore::SetInt(G::GAME_SAUCE_TOUCH, 0);
    // 1000 stands for "not dipped yet". A real dip height is far lower, so the first dip that
    // touches the chocolate passes the comparison in AddCuiPiUp.
    PreferenceStore::SetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f);
    // Zero is the perfect score, and DipScore leaves it alone unless the coat's edge misses its
    // mark.
    PreferenceStore::SetFloat(G::GAME_CUR_CUIPI_SCORE, 0.0f);
    d.seasonings.clear();
    d.AddSeasoningCount = 70;
    d.CuiPiCurveInit();
}

void PopsicleStages::ReduceSnapperBakeTime()
{
    if (!driver.isReduceFreezing || driver.openMouldTimer <= 0) return;
    DessertStages::ReduceSnapperBakeTime();
    // The ratio is taken after the base call so that the slider shows the timer as that call left
    // it: 3 of 12 gives 0.25. A zero maximum gives 0 instead of a division by zero.
    float fraction = driver.openMouldMaxTimer > 0 ? driver.openMouldTimer / driver.openMouldMaxTimer : 0.0f;
    driver.stageHud.sliderValue = fraction;
    if (MouldSliderController* slider = driver.HudSlider()) slider->SetTimeValue(fraction);
}

// ---- Closing, freezing and opening.

std::string PopsicleStages::SeasoningGradeFor(int drops) const
{
    return SeasoningGrade(drops, driver.AddSeasoningCount);
}

void PopsicleStages::CloseMould()
{
    LevelDriver& d = driver;
    // The decal is painted before the base call and only while isCloseMoulding is unset, so a
    // repeated call during closing does not paint it again.
    if (GameScene* gs = GameScene::instance; gs && !d.isCloseMoulding)
    {
        // The closed lid shows the mould's outline in the tastes poured, as the body will freeze.
        std::vector<engine::Color> bands = d.pickedColors;
        // The reversal works on a copy, leaving pickedColors in its own order. CreateTexture
        // applies the same reversal, and the two must stay alike or the lid would show other bands
        // than the body.
        if (d.modelController && d.modelController->needUpsideDown) std::reverse(bands.begin(), bands.end());
        gs->PaintLidDecal(PreferenceStore::GetString(G::GAME_MODEL_NAME),
                          PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, 0), bands);
    }
    DessertStages::CloseMould();
}

void PopsicleStages::PlayCloseFx()
{
    SetActive(driver.closeFx, true);
}

void PopsicleStages::EnterFreezing()
{
    LevelDriver& d = driver;
    DessertStages::EnterFreezing();
    d.HudShowSlider(true);
    // The window counts as set unless something below says otherwise. With a slider, OnInit's
    // answer decides. Without one, the marks must not fall from front to perfect to back, so 0.5,
    // 0.4, 0.7 is refused because 0.4 lies below 0.5.
    d.stageHud.isSliderWindowSet = true;
    if (MouldSliderController* slider = d.HudSlider())
    {
        d.stageHud.isSliderWindowSet =
            slider->OnInit(d.openMouldFrontGoodValue, d.openMouldPerfectValue, d.openMouldBackGoodValue);
        engine::Transform* t = slider->transform();
        // Starting from zero lets the slider pop in: 0.3 s up to 1.2 times its size, then 0.3 s
        // back to 1.
        t->SetLocalScale(Vector3::zero());
        engine::TweenHandle seq = Tween::Sequence();
        seq.Append(Tween::Scale(t, 1.2f, 0.3f));
        seq.Append(Tween::Scale(t, 1.0f, 0.3f));
    }
    else if (d.openMouldPerfectValue < d.openMouldFrontGoodValue ||
             d.openMouldBackGoodValue < d.openMouldPerfectValue)
        d.stageHud.isSliderWindowSet = false;
}

engine::Routine PopsicleStages::InsertWoodSequence()
{
    LevelDriver& d = driver;
    // The popsicle shakes with the mould from here on, and the stick goes in to the mould's depth.
    GameObject* anchor = d.ScenePopsicleAnchor();
    if (anchor && d.MouldShakePos) anchor->transform()->SetParent(d.MouldShakePos->transform(), true);
    GameObject* stick = SceneStick();
    engine::TweenHandle push;
    if (stick)
        push = Tween::LocalMoveX(stick->transform(), d.modelController ? d.modelController->stickDepth : 0.0f,
                                 0.3f);
    // Without a stick the handle stays empty and the wait falls back to the same 0.3 s, so the
    // freezing phase still begins.
    co_await stages::TweenOr(d.Host(), push, 0.3f);
    EnterFreezingPhase();
}

// Returns false only for calls after the perfect mark was already passed; the slider is updated in
// every case. With the mark at 0.6, 0.55 returns true, 0.61 returns true and grows the marker, and
// 0.62 returns false because isIncreaseScale is now set.
bool PopsicleStages::ShowFreezingProgress(float fraction)
{
    LevelDriver& d = driver;
    d.stageHud.sliderValue = fraction;
    if (MouldSliderController* slider = d.HudSlider()) slider->SetTimeValue(fraction);
    if (fraction <= d.openMouldPerfectValue) return true;
    // Past the perfect mark the marker grows once, and the held frames after it do nothing more.
    if (d.isIncreaseScale) return false;
    d.isIncreaseScale = true;
    if (MouldSliderController* slider = d.HudSlider()) slider->IncreaseScale();
    return true;
}

void PopsicleStages::MouldShake()
{
    LevelDriver& d = driver;
    SetActive(d.douDongFx, true);
    if (d.MouldShakePos)
    {
        engine::Transform* t = d.MouldShakePos->transform();
        // Turns back once the mould is 0.1 or more from its origin in x. The step that crossed the
        // limit began inside it, so at an unchanged speed one step back returns inside and the
        // direction does not flip again at once.
        if (std::fabs(t->position().x - d.mouldOriginPos.x) >= 0.1f)
            d.MouldShakeDirection = -d.MouldShakeDirection;
        t->SetPosition(t->position() + Vector3{d.MouldShakespeed * d.MouldShakeDirection, 0, 0});
        t->Rotate({0, 0, 0.05f * d.MouldShakeDirection}, engine::Space::World);
    }
    // Gives one haptic pulse each time more than d.duration has built up. AddCuiPi counts on the
    // same timer and duration.
    d.timer += Time::deltaTime;
    if (d.timer > d.duration)
    {
        Haptics::Feedback(0.5f);
        d.timer = 0;
    }
}

void PopsicleStages::MouldShakeUp()
{
    DessertStages::MouldShakeUp();
    SetActive(driver.douDongFx, false);
}

void PopsicleStages::MouldShakeAni()
{
    LevelDriver& d = driver;
    SetActive(d.douDongFx, true);
    if (d.MouldShakePos)
    {
        engine::Transform* t = d.MouldShakePos->transform();
        // As many 0.075 s swings as fit into the freezing time, with the fraction dropped: 3.1 s
        // gives 41. Both sequences use the same count so that the sideways movement and the tilt
        // stay in step.
        int repeats = static_cast<int>(d.openMouldMaxTimer / 0.075f);
        // The ids given to the two sequences are how OpenAfterJudging finds and kills them, since
        // their handles are not kept.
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
    d.Host().StartRoutine(ShakeHaptics());
}

void PopsicleStages::FogFxAppear()
{
    SetActive(driver.fogFx, true);
    stages::Sfx(AudioEffectGroup::Steam);
}

engine::Routine PopsicleStages::FogAfterOpening()
{
    co_await stages::After(driver.Host(), 0.2f);
    FogFxAppear();
}

void PopsicleStages::FreezingClick()
{
    LevelDriver& d = driver;
    // Undoes the parenting from InsertWoodSequence and puts the anchor back at its original place,
    // upright. Otherwise the offset and tilt of the shake at the moment of the click would carry
    // over into the relative moves of RiseFromMould.
    if (GameObject* anchor = d.ScenePopsicleAnchor())
    {
        anchor->transform()->SetParent(nullptr, true);
        anchor->transform()->SetPosition(d.popsicleOriginPos);
        anchor->transform()->SetRotation(engine::Quaternion::identity());
    }
    SetActive(d.douDongFx, false);
    DessertStages::FreezingClick();
}

void PopsicleStages::OpenAfterJudging()
{
    LevelDriver& d = driver;
    // Must come first: it creates popsicleObj, which is the parent of the topping layer below and
    // of the stick in FinishOpenMould.
    CreateTexture();
    // The separate drops give way to a single topping layer prefab. Some may already be destroyed,
    // hence the check before destroying the rest.
    for (GameObject* piece : d.seasonings)
        if (piece && !piece->isDestroyed()) GameObject::Destroy(piece);
    d.seasonings.clear();
    if (d.isAddSeasoning)
    {
        // The grade picks the layer by how many drops landed. For "Model5", 20 of 70 drops and
        // material type 2, the path ends in "Model5_50_2".
        d.seasoningGrade = SeasoningGradeFor(d.curAddSeasonCount);
        std::string path = "SeasoningPrefab/PopsicleSeasoning_/" +
                           PreferenceStore::GetString(G::GAME_MODEL_NAME) + "_" + d.seasoningGrade + "_" +
                           std::to_string(d.levelData->materialType);
        GameObject* layer =
            engine::Prefab::Instantiate(path, d.popsicleObj ? d.popsicleObj->transform() : nullptr);
        if (layer) layer->transform()->SetLocalPosition(Vector3::zero());
    }
    // Runs as a routine of its own, so the fog comes 0.2 s later while the opening carries on
    // without waiting for it.
    d.Host().StartRoutine(FogAfterOpening());
    Tween::Kill(G::MouldShakePosition);
    Tween::Kill(G::MouldShakeRotate);
    FinishOpenMould();
}

void PopsicleStages::FinishOpenMould()
{
    LevelDriver& d = driver;
    // Lets the opening run once; a second call would attach the stick and open the base again.
    if (d.isFinishing) return;
    d.isFinishing = true;
    d.HudShowHoldHint(false);
    // CreateTexture left the popsicle inactive, so this is where it first appears.
    SetActive(d.popsicleObj, true);
    if (GameObject* stick = SceneStick(); stick && d.popsicleObj)
        stick->transform()->SetParent(d.popsicleObj->transform(), true);
    // The rest of the opening happens in this callback, which captures this, so the stages object
    // has to live until the base reports back.
    d.SceneOpenMouldBase([this] { OnMouldBoxOpen(); });
    DestoryUnTriggerSeasoning();
}

void PopsicleStages::OnMouldBoxOpen()
{
    LevelDriver& d = driver;
    Haptics::Feedback(0.5f);
    stages::Sfx(AudioEffectGroup::Freezing);
    LevelData* recipe = stages::CurPopsicleRecipe(d.Data());
    // Any sauce type other than 0 leads to the dip, and this flag also chooses the path in
    // RiseFromMould.
    bool isDip = recipe && recipe->sauceType != 0;
    float pause = 0.6f;
    if (isDip)
    {
        if (d.os) d.os->isEnabled = true;
        // Has to run before the chocolateEmitter test below, because it is what creates the
        // emitter.
        SceneLoadSauce();
        SetActive(SceneBucket(), true);
        SetActive(d.EnterSoildColorPlane, false);
        PreferenceStore::SetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f);
        // The list is emptied first, so the chocolate emitter is its only entry when the camera is
        // set up.
        d.OPRS.clear();
        if (d.chocolateEmitter)
        {
            d.OPRS.push_back(d.chocolateEmitter);
            d.SceneMainCameraAddParticle();
            d.chocolateEmitter->SetActive(true);
            if (auto* pour = d.chocolateEmitter->GetComponent<PourEmitter>())
                if (PourFluid* fluid = d.EnsurePourFluid())
                {
                    pour->Join(fluid->solver);
                    pour->SetSpeed(6);
                }
        }
        pause = 0.5f;
    }
    d.Host().StartRoutine(RiseFromMould(isDip, pause));
    d.HudShowTargetBackdrop(false);
}

engine::Routine PopsicleStages::RiseFromMould(bool isDip, float pause)
{
    LevelDriver& d = driver;
    engine::Component& host = d.Host();
    GameObject* anchor = d.ScenePopsicleAnchor();
    engine::Camera* cam = engine::Camera::main();
    // One sequence moves the popsicle and the camera; the routine follows it step by step, and without the
    // anchor each step takes the time its tween would have taken.
    engine::TweenHandle rise, lift, arrive;
    if (anchor)
    {
        engine::Transform* t = anchor->transform();
        engine::TweenHandle seq = Tween::Sequence();
        rise = Tween::LocalRotate(t, {0, 0, 15}, 0.3f, engine::RotateMode::LocalAxisAdd);
        seq.Append(rise);
        seq.Join(Tween::LocalMove(t, {0, 0.6f, 0}, 0.3f).SetRelative());
        seq.AppendInterval(pause);
        // Without a dip the show-off starts after 0.3 + 0.6 + 1.0 = 1.9 s, as the popsicle
        // arrives. The turn and the camera move last 1.5 s, so they run on for another half
        // second.
        if (!isDip)
        {
            arrive = Tween::LocalMove(t, {0, 9.56f, 3.75f}, 1.0f);
            seq.Append(arrive);
            if (cam) seq.Join(Tween::LocalMove(cam->transform(), {0, 12.3f, 5.7f}, 1.5f));
            seq.Join(Tween::LocalRotate(t, {0, -90, -40}, 1.5f));
        }
        else
        {
            lift = Tween::LocalMove(t, {0, 0.5f, 0}, 1.0f).SetRelative();
            seq.Append(lift);
            if (cam)
            {
                seq.Append(Tween::LocalRotate(cam->transform(), {-44.21f, 0, 0}, 1.0f,
                                              engine::RotateMode::LocalAxisAdd));
                seq.Join(Tween::LocalMove(cam->transform(), {-3.679f, -1.91f, 1.74f}, 1.0f).SetRelative());
                seq.Join(Tween::LocalRotate(t, {0, 90, 90}, 1.0f));
            }
            else
                seq.Append(Tween::LocalRotate(t, {0, 90, 90}, 1.0f));
            // Both branches above append a tween first, so this joins the swing toward the bucket
            // and not the lift before it.
            arrive = Tween::LocalMove(t, {-3.69f, 10.38f, 1.06f}, 1.0f);
            seq.Join(arrive);
        }
    }
    co_await stages::TweenOr(host, rise, 0.3f);
    co_await stages::After(host, pause);
    if (!isDip)
    {
        co_await stages::TweenOr(host, arrive, 1.0f);
        d.ShowOffPopsicle();
        co_return;
    }
    // The waits mirror the sequence: 0.3 s rise, 0.5 s pause, 1 s lift and 1 s swing, so EnterDip
    // follows after about 2.8 s. The instruction appears between the lift and the swing.
    co_await stages::TweenOr(host, lift, 1.0f);
    d.HudShowDipInstruction(true);
    co_await stages::TweenOr(host, arrive, 1.0f);
    EnterDip();
}

void PopsicleStages::EnterDip()
{
    LevelDriver& d = driver;
    PopsicleSetting* popsicle = d.popsicle;
    if (popsicle) popsicle->ToggleTargetLine(true);
    if (popsicle && popsicle->targetLine)
    {
        engine::Transform* line = popsicle->targetLine->transform();
        if (auto* r = popsicle->targetLine->GetComponent<engine::Renderer>())
        {
            engine::Material* m = r->material();
            // The colour pulses without end, and the lambdas hold a bare material pointer, so the
            // material must exist as long as the tween runs.
            Tween::ColorTo([m] { return m->color(); }, [m](engine::Color c) { m->SetColor(c); },
                           engine::Color::FromBytes(0xFF, 0xF4, 0xA8, 0xFF), 1.0f)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetTarget(popsicle->targetLine);
        }
        engine::TweenHandle pop = Tween::Sequence();
        pop.Append(Tween::Scale(line, 1.2f, 0.25f));
        pop.Append(Tween::Scale(line, 1.0f, 0.25f));
    }
    d.gp = GamePhase::AddCuiPi;
    GameObject* anchor = d.ScenePopsicleAnchor();
    // Remembers the hanging height that CuiPiGoUp returns to after a dip. RiseFromMould waits for
    // the swing to end before coming here, so this is the resting height of 10.38 and not a point
    // on the way.
    d.cuiPiPopsicleTargetY = anchor ? anchor->transform()->localPosition().y : 0.0f;
}

// ---- The painted surface and the dip.

void PopsicleStages::CreateTexture()
{
    // Builds the popsicle while it is still hidden: the prefab first, then the surface painted
    // from the region map, then the material. The caller goes on to use d.popsicleObj and
    // d.popsicle, either of which may be null if the prefab or its component is not there.
    LevelDriver& d = driver;
    std::string name = PreferenceStore::GetString(G::GAME_MODEL_NAME);
    if (name.empty()) engine::Log::Error("模具名字为空!");
    GameObject* anchor = d.ScenePopsicleAnchor();
    d.popsicleObj =
        engine::Prefab::Instantiate("PopsiclePrefab/" + name, anchor ? anchor->transform() : nullptr);
    d.popsicle = d.popsicleObj ? d.popsicleObj->GetComponent<PopsicleSetting>() : nullptr;
    if (d.popsicle) d.popsicle->LoadingNormalTexture();

    std::vector<engine::Color> colors = d.pickedColors;
    // For a mould filled upside down the picked colours A, B, C become C, B, A, so the first
    // region takes the colour picked last.
    if (d.modelController && d.modelController->needUpsideDown) std::reverse(colors.begin(), colors.end());
    std::string path =
        PopsiclePainter::MapPath(name, PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, 0), colors.size());
    auto map = engine::Resources::Load<engine::Texture2D>(path);
    // If the map does not load, painting is skipped, and the material keeps its own texture as
    // long as d.popsicleTexture is empty.
    if (map) d.popsicleTexture = PopsiclePainter::Paint(*map, colors);
    if (d.popsicle)
    {
        if (engine::Material* m = d.popsicle->BodyMaterial(); m && d.popsicleTexture)
            m->SetMainTexture(d.popsicleTexture);
        d.popsicle->SetMaterialValue();
    }
    SetActive(d.popsicleObj, false);
}

void PopsicleStages::CuiPiCurveInit()
{
    // GetAnimationCurveValue reads this copy, so a later change to animationCurve has no effect
    // until this runs again.
    driver.keyframs = driver.animationCurve;
    driver.length = static_cast<int>(driver.keyframs.size());
}

// Reads the lowering curve, with x as time and y as value, by a straight line between neighbouring
// keys; the keys must be in rising x order. It returns 0 with no keys or once time reaches the
// last one, which AddCuiPi takes as its cue to use the last key's value.
float PopsicleStages::GetAnimationCurveValue(float time) const
{
    const std::vector<engine::Vector2>& keys = driver.keyframs;
    if (keys.empty() || time >= keys.back().x) return 0;
    float at = time + Time::deltaTime;
    if (at <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (at <= keys[i].x)
        {
            engine::Vector2 a = keys[i - 1], b = keys[i];
            // Looking up 0.25 between keys (0, 0.2) and (0.5, 1) gives k = 0.5 and the value 0.6.
            // Two keys at the same x give k = 1, which takes the later key and avoids dividing by
            // zero.
            float k = b.x > a.x ? (at - a.x) / (b.x - a.x) : 1.0f;
            return a.y + (b.y - a.y) * k;
        }
    // Reached when time is still before the last key but the added frame time carries the lookup
    // past it.
    return keys.back().y;
}

bool PopsicleStages::IsCuiPi() const
{
    LevelData* recipe = stages::CurPopsicleRecipe(driver.Data());
    // Stricter than the test in OnMouldBoxOpen, which starts the dip for any sauce type but 0.
    return recipe && recipe->sauceType == 1;
}

void PopsicleStages::AddCuiPiStart()
{
    LevelDriver& d = driver;
    d.HudShowHoldHint(false);
    GameObject* body = d.popsicle ? d.popsicle->GetPopsicleBody() : nullptr;
    // The collider exists for one lowering: AddCuiPiUp removes it and clears the pointer, and this
    // test keeps a second one from being added in between.
    if (body && !d.bodyCollider)
        if (PourFluid* fluid = d.EnsurePourFluid())
        {
            d.bodyCollider = fluid->AddFollowingCollider(body->transform(), "test");
            // The collider takes the body's own shape: a box round its mesh, whichever way it lies.
            auto* filter = body->GetComponent<engine::MeshFilter>();
            engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
            if (d.bodyCollider && mesh && mesh->vertexCount() > 0)
                d.bodyCollider->SetBox(mesh->bounds().extents);
            else if (d.bodyCollider)
                d.bodyCollider->SetCapsule(0.4f, 2.2f);
        }
    // The body carries the same word that names its collider, and AddCuiPi sets it again while
    // lowering.
    if (body) body->tag = "test";
    SetActive(d.SceneMouldHolder(), false);
}

void PopsicleStages::AddCuiPi()
{
    LevelDriver& d = driver;
    // Grows over the whole lowering and picks the point on the speed curve; AddCuiPiUp sets it
    // back to 0, so the next lowering starts slowly or fast just as the first did.
    d.curveTime += Time::deltaTime;
    d.timer += Time::deltaTime;
    if (d.timer > d.duration)
    {
        Haptics::Feedback(0.5f);
        d.timer = 0;
    }
    // Lowering stops at a local height of 7.15, so from the resting 10.38 the popsicle can go down
    // about 3.23. The test comes before the move, so the last step may end slightly below.
    if (GameObject* anchor = d.ScenePopsicleAnchor();
        anchor && anchor->transform()->localPosition().y > 7.15f)
    {
        const UserControl& uc = d.Data().userControl;
        float v =
            uc.sauceCurveDuration > 0 ? GetAnimationCurveValue(d.curveTime / uc.sauceCurveDuration) : 0.0f;
        // Zero comes back past the curve's end or when no duration is set. Using the last key's
        // value instead keeps the popsicle sinking at a steady speed.
        if (v == 0 && !d.keyframs.empty()) v = d.keyframs.back().y;
        // The hanging popsicle's x axis runs along the lowering; take the sense of it that points down
        // into the bucket, whichever way the model was turned.
        float sense = anchor->transform()->right().y > 0 ? -1.0f : 1.0f;
        anchor->transform()->Translate({sense * v * uc.sauceFallSpeed * Time::deltaTime, 0, 0},
                                       engine::Space::Self);
    }
    if (d.popsicle && d.popsicle->GetPopsicleBody()) d.popsicle->GetPopsicleBody()->tag = "test";
}

void PopsicleStages::AddCuiPiUp()
{
    LevelDriver& d = driver;
    d.curveTime = 0;
    GameObject* anchor = d.ScenePopsicleAnchor();
    float y = anchor ? anchor->transform()->localPosition().y : 0.0f;
    // A dip counts only if the chocolate was touched and the popsicle went deeper than before.
    // After a first dip to 8.0, one to 8.5 changes nothing, while one to 7.6 moves the mark and
    // cuts the coat anew.
    if (PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH, 0) == 1 &&
        y < PreferenceStore::GetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f))
    {
        if (GameObject* coat = SceneSauceCoat())
            if (auto* r = coat->GetComponent<engine::Renderer>()) r->SetEnabled(true);
        PreferenceStore::SetFloat(G::GAME_SAUCE_HEIGHT, y);
        GameObject* edge = SceneCoatEdge();
        GameObject* line = d.popsicle ? d.popsicle->targetLine : nullptr;
        // The dip is complete once the coat's edge is higher than 0.45 below the target line: with
        // the line at 5.0, above 4.55. A shallower dip offers the done button instead, so the
        // player may stop there or dip again.
        if (edge && line && edge->transform()->position().y > line->transform()->position().y - 0.45f)
        {
            d.gp = GamePhase::Waiting;
            AddCuiPiFinish_();
        }
        else if (d.gp != GamePhase::Waiting && !d.isFinshOpenMould)
            d.HudShowDone(true);
        SceneCuiPiCutOff();
    }
    if (d.bodyCollider)
    {
        if (PourFluid* fluid = d.Host().GetComponent<PourFluid>()) fluid->RemoveCollider(d.bodyCollider);
        d.bodyCollider = nullptr;
    }
    // The popsicle rises after every release, whether or not the dip counted.
    d.Host().StartRoutine(CuiPiGoUp());
}

engine::Routine PopsicleStages::CuiPiGoUp()
{
    LevelDriver& d = driver;
    GameObject* anchor = d.ScenePopsicleAnchor();
    if (!anchor) co_return;
    engine::Transform* t = anchor->transform();
    float from = t->localPosition().y;
    for (float elapsed = 0; elapsed < 1.0f;)
    {
        co_await engine::NextFrame{};
        // Checked after each frame's wait, so a new lowering takes over at once and the two do not
        // pull the anchor in opposite directions.
        if (d.isCuiPiMovingDown) co_return;
        // Capping at 1 makes the last frame land on the target height. Rising from 7.4 to 10.38,
        // the popsicle is at 8.89 after half a second.
        elapsed = std::min(1.0f, elapsed + Time::deltaTime);
        Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x, from + (d.cuiPiPopsicleTargetY - from) * elapsed, p.z});
    }
}

engine::Routine PopsicleStages::WaitForUp()
{
    // CuiPiGoUp also returns when a new lowering cuts it short, and the finish below runs in that
    // case too.
    co_await CuiPiGoUp();
    AddCuiPiFinish();
}

void PopsicleStages::AddCuiPiFinish_()
{
    LevelDriver& d = driver;
    d.HudShowDone(false);
    d.gp = GamePhase::Waiting;
    d.HudShowHoldHint(false);
    if (d.popsicle) d.popsicle->ToggleTargetLine(false);
    // The code below runs once per level; attaching the coat and shifting the markers a second
    // time would spoil the measured edge.
    if (d.isFinshOpenMould) return;
    d.isFinshOpenMould = true;
    if (GameObject* coat = SceneSauceCoat(); coat && d.popsicleObj)
        coat->transform()->SetParent(d.popsicleObj->transform(), true);
    // The coat's edge goes with the coat, so the score measures the dip and not the lift after it. The
    // markers stay at the chocolate's surface, where the coat ended at the deepest point; the popsicle has
    // risen since by the difference of heights, and the edge with it.
    GameObject* anchor = d.ScenePopsicleAnchor();
    float deepest = PreferenceStore::GetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f);
    // With a deepest point of 7.4 and the popsicle now at 10.38, the markers go up by 2.98. Called
    // straight from AddCuiPiUp the two heights are equal and the shift is 0, and a mark still at
    // 1000 means no dip and no shift.
    float risen = anchor && deepest < 1000.0f ? anchor->transform()->localPosition().y - deepest : 0.0f;
    if (d.popsicleObj)
        for (GameObject* marker : {d.g1, d.g2})
            if (marker)
            {
                marker->transform()->SetPosition(marker->transform()->position() + Vector3{0, risen, 0});
                marker->transform()->SetParent(d.popsicleObj->transform(), true);
            }
    // At or below the resting height the popsicle first gets its one-second rise, and scoring and
    // show-off follow after it.
    if (anchor && anchor->transform()->localPosition().y <= d.cuiPiPopsicleTargetY)
        d.Host().StartRoutine(WaitForUp());
    else
        AddCuiPiFinish();
}

float PopsicleStages::DipScore(float edgeY, float lineY, float current)
{
    float e = std::fabs(edgeY - (lineY - 0.45f));
    return e > 0.4f ? std::max(0.0f, e / 3.0f) : current;
}

void PopsicleStages::AddCuiPiFinish()
{
    LevelDriver& d = driver;
    d.Host().StartRoutine(ShowDipped());
    GameObject* edge = SceneCoatEdge();
    GameObject* line = d.popsicle ? d.popsicle->targetLine : nullptr;
    if (edge && line)
        PreferenceStore::SetFloat(G::GAME_CUR_CUIPI_SCORE,
                                  DipScore(edge->transform()->position().y, line->transform()->position().y,
                                           PreferenceStore::GetFloat(G::GAME_CUR_CUIPI_SCORE, 0.0f)));
    // Comparing with exactly 0 works because a miss scores more than 0.13, while a good dip leaves
    // the 0 from InitStages untouched.
    bool isPerfect = PreferenceStore::GetFloat(G::GAME_CUR_CUIPI_SCORE, 0.0f) == 0.0f;
    SDKManager::LogDesignEvent("um_g_add_chocolate_sauce",
                               {"um_g_current_level", stages::Level(), "um_g_sauce_star", isPerfect});
}

engine::Routine PopsicleStages::ShowDipped()
{
    LevelDriver& d = driver;
    GameObject* anchor = d.ScenePopsicleAnchor();
    engine::Camera* cam = engine::Camera::main();
    // After a second the turn, the move toward the camera and the camera's step back run together, so the
    // popsicle comes to the front without running into the camera.
    engine::TweenHandle turn;
    if (anchor)
    {
        engine::Transform* t = anchor->transform();
        engine::TweenHandle seq = Tween::Sequence();
        seq.AppendInterval(1.0f);
        turn = Tween::LocalRotate(t, {0, 90, -110}, 1.5f);
        seq.Append(turn);
        seq.Join(Tween::LocalMove(t, {-3.69f, 9.87f, 3.66f}, 1.5f));
        if (cam) seq.Join(Tween::LocalMove(cam->transform(), {0, 1, 2}, 1.5f).SetRelative());
    }
    // These waits match the sequence above, 1 s of pause and 1.5 s of turning, and take the same
    // 2.5 s without an anchor. Only then is the bucket hidden, so it does not vanish while still
    // in view of the move.
    co_await stages::After(d.Host(), 1.0f);
    co_await stages::TweenOr(d.Host(), turn, 1.5f);
    SetActive(SceneBucket(), false);
    if (d.os) d.os->isEnabled = false;
    d.ShowOffPopsicle();
}

// ---- The scenery of the popsicle stages.

GameObject* PopsicleStages::SceneStick() const
{
    return GameScene::instance ? GameScene::instance->stick : nullptr;
}

GameObject* PopsicleStages::SceneBucket() const
{
    return driver.Bucket;
}

GameObject* PopsicleStages::SceneSauceCoat() const
{
    return GameScene::instance ? GameScene::instance->sauce : nullptr;
}

GameObject* PopsicleStages::SceneCoatEdge() const
{
    // AddCuiPiFinish_ moves this marker along with the coat, so the score can compare it with the
    // line after the popsicle has risen.
    return driver.g1;
}

void PopsicleStages::SceneCuiPiCutOff()
{
    GameScene* gs = GameScene::instance;
    if (!gs) return;
    // Each deeper dip cuts again, so the piece from the previous cut is destroyed first. Clearing
    // the pointer matters too: if the new cut yields no piece, the test at the end must not find
    // the destroyed one.
    if (gs->extraSauce && !gs->extraSauce->isDestroyed()) GameObject::Destroy(gs->extraSauce);
    gs->extraSauce = nullptr;
    gs->CuiPiCutOff(gs->popsiclePos);
    // The coat keeps the part that went into the chocolate; the piece cut off is the part the chocolate
    // never reached, so it stays out of sight.
    if (gs->extraSauce) gs->extraSauce->SetActive(false);
}

void PopsicleStages::SceneLoadSauce()
{
    LevelDriver& d = driver;
    if (GameScene* gs = GameScene::instance) gs->LoadSauce();
    // The bucket's chocolate is a pool of the level's fluid: a basin that holds it, and an emitter that
    // fills it once the mould opens, so the popsicle lowered into it really touches it.
    GameObject* bucket = SceneBucket();
    // An existing emitter means the basin was already made, so a repeated call does not add a
    // second cavity or emitter.
    if (!bucket || d.chocolateEmitter) return;
    PourFluid* fluid = d.EnsurePourFluid();
    if (!fluid) return;
    std::vector<engine::Vector3> ring;
    for (int i = 0; i < 24; ++i)
    {
        // Twenty-four points 15 degrees apart form the basin's round wall; i = 6 gives 90 degrees,
        // which is about (0, 0, 0.52).
        float a = 2.0f * 3.14159265f * static_cast<float>(i) / 24.0f;
        ring.emplace_back(kDipBasinRadius * std::cos(a), 0.0f, kDipBasinRadius * std::sin(a));
    }
    // Without a basin no emitter is made, since nothing would hold its particles in the bucket.
    if (!fluid->AddCavity(bucket->transform(), ring, kDipBasinBottom, kDipBasinTop))
    {
        engine::Log::Error("Bucket: the chocolate basin could not be made");
        return;
    }
    d.chocolateEmitter = engine::Prefab::Instantiate("EmitterPrefab/Emitter", bucket->transform());
    if (!d.chocolateEmitter) return;
    d.chocolateEmitter->name = "ChocolateEmitter";
    // Sits at 0.9 + 0.3 = 1.2 in the bucket's own units, above the rim of the basin, so the
    // chocolate pours down into it.
    d.chocolateEmitter->transform()->SetLocalPosition({0, kDipBasinTop + 0.3f, 0});
    if (auto* pour = d.chocolateEmitter->GetComponent<PourEmitter>())
    {
        // The changes are made to a copy and reach the emitter only through SetMaterial below.
        engine::FluidMaterial m = pour->material;
        m.particleRadius = kDipParticleRadius;
        m.viscosity = 0.6f;
        // Warm chocolate stays runny in the bucket: it neither crawls like the mould's liquid nor sets.
        m.damping = 0.0f;
        pour->landingSpeed = 0;
        pour->SetMaterial(m);
        pour->budget = kDipParticleBudget;
        pour->SetColor(engine::Color::FromBytes(0x6B, 0x3A, 0x22, 0xFF));
    }
    else
        engine::Log::Error("EmitterPrefab/Emitter has no PourEmitter");
    // Stays off until OnMouldBoxOpen switches it on and joins it to the solver, so the bucket does
    // not fill early.
    d.chocolateEmitter->SetActive(false);
}
