/*
 * Runs the closing steps of a sundae or cone level as a chain of button handlers and timed
 * routines. A container press starts ShowGlassInvoke, which opens the decoration choice; that
 * press starts ShowSpoonInvoke, which brings up the timing bar; the tap ends in LocateSpoonAt, and
 * MoveToDesignPoint sets the piece down, then starts the toppings or hands the dessert over. The
 * driver's phase gates the two choices, and curMcSpoon carries the decoration from its choice to
 * its placement. How well the player chose goes to the preference store as 1 or 0.
 */
#include "desserts/DecorationStages.h"

#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/NumberText.h"
#include "desserts/DecorationPlacement.h"
#include "desserts/McSpoonSetting.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/DecorateSliderController.h"
#include "ui/TapPanel.h"

#include <optional>
#include <string>

using engine::GameObject;
using engine::PreferenceStore;
using engine::Tween;
using engine::Vector3;
using engine::WaitForSeconds;

namespace
{
void Click()
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->buttonClick, 0, 1);
}

void SetActive(GameObject* go, bool active)
{
    if (go) go->SetActive(active);
}

// Hides the box around the component, not just the component; does nothing when there is no
// parent.
void HideParent(engine::Component* c)
{
    if (c && c->transform()->parent()) c->transform()->parent()->gameObject()->SetActive(false);
}

void PressAnimation(GameObject* row)
{
    if (!row) return;
    for (int i = 0; i < row->transform()->childCount(); ++i)
        Tween::PunchScale(row->transform()->GetChild(i), {-0.15f, -0.15f, 0}, 0.3f, 6);
}

void MoveCamera(Vector3 position, Vector3 rotation, float seconds)
{
    if (engine::Camera* cam = engine::Camera::main())
    {
        Tween::Move(cam->transform(), position, seconds);
        Tween::Rotate(cam->transform(), rotation, seconds);
    }
}

// Returns a pointer to the mesh's own vertex list, not a copy, so it must not be kept beyond the
// mesh. Null when the object, its filter or its mesh is missing.
const std::vector<Vector3>* MeshVertices(GameObject* go)
{
    auto* filter = go ? go->GetComponent<engine::MeshFilter>() : nullptr;
    return filter && filter->sharedMesh ? &filter->sharedMesh->vertices() : nullptr;
}
} // namespace

void DecorationStages::ChooseGlassButtonOnClick(int glassType)
{
    // One container per level: a second press would make another and decide the result again.
    if (isChoosenGlass || driver.Phase() != GamePhase::McChooseGlass) return;
    // The phase stays McChooseGlass until ShowGlassInvoke changes it about a second later, so the
    // flag is what blocks a second press in between.
    isChoosenGlass = true;
    Click();
    driver.CountPressForAds();
    if (TapPanel* hud = TapPanel::instance)
    {
        // The row goes with its prompt: the HUD keeps the prompt in a box of its own beside the row.
        HideParent(hud->glassTips);
        PressAnimation(hud->GlassButtons);
        SetActive(hud->GlassButtons, false);
    }
    driver.Host().StartRoutine(ShowGlassInvoke(glassType));
}

// Puts up the chosen container, judges it by comparing its name with the level's record and then
// opens the decoration choice. A container whose template fails to load counts as a wrong choice,
// but the level goes on.
engine::Routine DecorationStages::ShowGlassInvoke(int modelType)
{
    co_await WaitForSeconds(0.5f);
    // The button gives only its number; the name behind it is read from the stored key ending in
    // that number. Sundae and cone share the key.
    const std::string name =
        PreferenceStore::GetString(G::GAME_MCFLURRY_GLASS_NAME + std::to_string(modelType));
    const LevelData* level = driver.Level();
    const GameData* gd = driver.Data();
    const McGlasses* wanted = nullptr;
    // Without a level or game data wanted stays null, and whatever was picked is judged wrong.
    if (level && gd)
        wanted = (IsCone() ? gd->coneIceCreamGlassesDict : gd->mcGlassesDict).Get(level->glassId);
    bool isRight = wanted && name == wanted->glassName;

    GameObject* parent = cup.root;
    if (!parent)
        engine::Log::Error("没有杯子或支架，无法放置杯子 " + name);
    else if (IsCone())
    {
        curMcGlass = engine::Prefab::Instantiate("ConeIceCreamGlass/" + name, parent->transform());
        if (!curMcGlass) isRight = false;
    }
    else
    {
        // The cup shown is the child numbered in the name ("glass3" is child 2).
        std::optional<int> number =
            name.rfind("glass", 0) == 0 ? NumberText::ParseInt(name.substr(5)) : std::nullopt;
        curMcGlass = engine::Prefab::Instantiate("McGlass/glass1", parent->transform());
        // A name without a usable number gives -1, and so does "glass0"; both fail the range test
        // below. "glass3" gives 2, which needs at least three children.
        const int index = number ? *number - 1 : -1;
        if (curMcGlass && (index < 0 || index >= curMcGlass->transform()->childCount()))
        {
            engine::Log::Error("杯子 \"" + name + "\" 在 McGlass/glass1 中没有对应的子物体");
            // The template was made but has no child for this name, so it is taken away again, and
            // the null pointer sends control to the branch that marks the choice wrong.
            GameObject::Destroy(curMcGlass);
            curMcGlass = nullptr;
        }
        if (!curMcGlass)
            isRight = false;
        else
        {
            GameObject* shown = curMcGlass->transform()->GetChild(index)->gameObject();
            shown->SetActive(true);
            if (auto* renderer = shown->GetComponent<engine::MeshRenderer>())
                if (engine::Material* m = renderer->material())
                    m->SetTexture("_MainTex", "McGlass/Textures/" + name);
        }
    }
    // Written for a right and a wrong choice alike, so a result stored by an earlier level is
    // overwritten.
    PreferenceStore::SetInt(G::GAME_RESULT_GLASS, isRight ? 1 : 0);
    SetActive(cup.body, false);
    if (cup.showFx)
    {
        cup.showFx->SetActive(true);
        if (auto* fx = cup.showFx->GetComponent<engine::ParticleSystem>()) fx->Play();
    }
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->upgrade, 0, 1);

    co_await WaitForSeconds(0.5f);
    // ChooseSpoonButtonOnClick turns presses away until this phase is set, so it has to change
    // along with showing the row.
    driver.SetPhase(GamePhase::McChooseSpoon);
    if (TapPanel* hud = TapPanel::instance)
    {
        hud->InitSpoonUI();
        SetActive(hud->SpoonButtons, true);
        if (hud->spoonTips)
            if (engine::Transform* box = hud->spoonTips->transform()->parent())
                box->gameObject()->SetActive(true);
    }
}

void DecorationStages::ChooseSpoonButtonOnClick(int spoonType)
{
    if (isChoosenSpoon || driver.Phase() != GamePhase::McChooseSpoon) return;
    isChoosenSpoon = true;
    Click();
    driver.CountPressForAds();
    if (TapPanel* hud = TapPanel::instance)
    {
        HideParent(hud->spoonTips);
        PressAnimation(hud->SpoonButtons);
        SetActive(hud->SpoonButtons, false);
    }
    driver.Host().StartRoutine(ShowSpoonInvoke(spoonType));
}

// Judges the decoration the way ShowGlassInvoke judges the container, then shows the timing bar
// and moves the camera in before the placement phase begins.
engine::Routine DecorationStages::ShowSpoonInvoke(int spoonType)
{
    co_await WaitForSeconds(0.5f);
    const std::string name =
        PreferenceStore::GetString(G::GAME_MCFLURRY_SPOON_NAME + std::to_string(spoonType));
    const LevelData* level = driver.Level();
    const GameData* gd = driver.Data();
    const McSpoon* wanted = nullptr;
    if (level && gd) wanted = (IsCone() ? gd->coneIceCreamSpoonDict : gd->mcSpoonDict).Get(level->spoonId);
    bool isRight = wanted && name == wanted->spoonName;

    const std::string path = (IsCone() ? "ConeIceCreamSpoon/" : "McSpoon/") + name;
    if (cup.spoonPos)
        curMcSpoon = engine::Prefab::Instantiate(path, cup.spoonPos->transform());
    else
        engine::Log::Error("杯子没有 spoonPos，无法放置装饰 " + path);
    // curMcSpoon is null both when the anchor is missing and when the template fails to load, so
    // either case counts as wrong.
    if (!curMcSpoon) isRight = false;
    PreferenceStore::SetInt(G::GAME_RESULT_SPOON, isRight ? 1 : 0);

    TapPanel* hud = TapPanel::instance;
    if (hud && hud->decorateSliderController)
    {
        hud->decorateSliderController->SetActive(true);
        if (auto* slider = hud->decorateSliderController->GetComponent<DecorateSliderController>())
        {
            // These are the same four limits LocateSpoonAt judges by, so the bar and the judgement
            // agree.
            const std::array<float, 4> l = driver.Limits();
            slider->OnInit(l[0], l[1], l[2], l[3], cup.spoonPos ? cup.spoonPos->transform() : nullptr);
        }
    }
    // Lasts as long as the wait that follows, so McLocateSpoon begins when the camera has arrived.
    MoveCamera({0, 11.1f, 5.8f}, {15.8f, 180, 0}, 0.5f);

    co_await WaitForSeconds(0.5f);
    driver.SetPhase(GamePhase::McLocateSpoon);
    if (hud && !driver.IsResultShown())
        SetActive(hud->decorationTipBg ? hud->decorationTipBg->gameObject() : nullptr, true);
}

void DecorationStages::LocateSpoon()
{
    TapPanel* hud = TapPanel::instance;
    float percent = 0;
    // The phase is not tested here, so the caller has to do that; leaving McLocateSpoon is what
    // ends the tap step. Without a HUD the percent stays 0.
    driver.SetPhase(GamePhase::Waiting);
    if (hud)
    {
        SetActive(hud->targetFoodBg, false);
        percent = hud->StopLocateAndGetPercent();
        SetActive(hud->decorationTipBg ? hud->decorationTipBg->gameObject() : nullptr, false);
    }
    LocateSpoonAt(percent);
}

void DecorationStages::LocateSpoonAt(float percent)
{
    driver.SetPhase(GamePhase::Waiting);
    const std::array<float, 4> l = driver.Limits();
    // Both ends are exclusive: a percent equal to the first or last limit is a miss. A miss stores
    // 1 under the key that InitCreamDessert set to 0, and the decoration is moved in either case.
    if (l[0] < percent && percent < l[3])
        driver.ShowCelebration(std::min(percent, 1.0f));
    else
        PreferenceStore::SetInt(G::GAME_CUI_SKILL, 1);
    driver.Host().StartRoutine(MoveToDesignPoint(percent));
}

engine::Routine DecorationStages::MoveToDesignPoint(float percent)
{
    co_await WaitForSeconds(0.5f);
    // The returned success is not used: when no point matches or no decoration exists, nothing
    // moves but the level still runs on to its end.
    if (IsCone())
        GetConeIceCreamPos(percent);
    else
        GetCupMouthPos(percent);

    const LevelData* level = driver.Level();
    // Only a cone tops after its decoration; a sundae was topped before its cup was chosen.
    if (IsCone() && level && level->materialType == 1)
    {
        co_await WaitForSeconds(1.0f);
        // The topping step takes over from here, so the star effect and the hand-over below do not
        // run on this path.
        driver.StartToppings();
        co_return;
    }
    co_await WaitForSeconds(1.5f);
    SetActive(cup.starFx, true);
    if (auto* fx = cup.starFx ? cup.starFx->GetComponent<engine::ParticleSystem>() : nullptr) fx->Play();
    MoveCamera({0, 10.76f, 5.14f}, {23.8f, 180, 0}, 0.5f);
    co_await WaitForSeconds(2.0f);
    SetActive(cup.starFx, false);
    driver.SetPhase(GamePhase::Waiting);
    co_await WaitForSeconds(0.5f);
    driver.HandOver(cup.root);
}

std::vector<Vector3> DecorationStages::CupRimPoints() const
{
    // The rim is taken from child 0 of the cup's root, so the order of the root's children
    // matters.
    GameObject* rim = cup.root && cup.root->transform()->childCount() > 0
                          ? cup.root->transform()->GetChild(0)->gameObject()
                          : nullptr;
    const std::vector<Vector3>* vertices = MeshVertices(rim);
    if (!vertices || vertices->empty())
    {
        engine::Log::Error("杯子的第一个子物体没有网格，无法放置装饰");
        return {};
    }
    return decoration::CupRimPoints(*vertices);
}

bool DecorationStages::GetCupMouthPos(float percent)
{
    return GetPercentInterval(CupRimPoints(), percent);
}

bool DecorationStages::GetConeIceCreamPos(float percent)
{
    const std::vector<Vector3>* vertices = MeshVertices(cup.targetLine);
    if (!vertices || vertices->empty())
    {
        engine::Log::Error("支架的 targetLine 没有网格，无法放置装饰");
        return false;
    }
    return GetPercentInterval(decoration::SortedByXDescending(*vertices), percent);
}

bool DecorationStages::GetPercentInterval(const std::vector<Vector3>& theHightYPoss, float percent)
{
    // With 20 points and percent 0.33, j is 6, since 6/20 = 0.30 and 7/20 = 0.35. A percent of 1
    // or more, or below 0, gives -1 and leaves the decoration where it is.
    const int j = decoration::PercentIndex(static_cast<int>(theHightYPoss.size()), percent);
    if (j < 0 || !curMcSpoon) return false;
    const Vector3 entry = theHightYPoss[static_cast<size_t>(j)];
    Vector3 target;
    if (IsCone())
    {
        if (!cup.targetLine) return false;
        // The entry is local to the mesh and is simply added to the object's position, which fits
        // only while that object is neither rotated nor scaled. The cup branch below relies on the
        // same.
        target = cup.targetLine->transform()->position() + entry;
    }
    else
    {
        if (!cup.root) return false;
        target = cup.root->transform()->position() + entry + Vector3{0, decoration::kCupLift, 0};
    }
    engine::Transform* spoon = curMcSpoon->transform();
    // Moves in two parts: first across at the present height, then to the target height once x and
    // z are reached. The lambda copies the pointer and the height because the locals are gone by
    // the time it runs.
    Tween::Move(spoon, {target.x, spoon->position().y, target.z}, 0.5f)
        .OnComplete([spoon, y = target.y] { Tween::MoveY(spoon, y, 0.25f); });
    Vector3 origin;
    if (auto* setting = curMcSpoon->GetComponent<McSpoonSetting>()) origin = setting->origin;
    // A point on the positive x axis gives 0 degrees, one straight along z gives 90 and one on the
    // negative x axis 180.
    const float angle = decoration::RimAngle(entry);
    Tween::Rotate(spoon, Vector3{0, angle, 0} - origin, 0.5f, engine::RotateMode::WorldAxisAdd);
    return true;
}

void DecorationStages::CreateAllSpoon()
{
    std::vector<Vector3> back;
    for (const Vector3& p : CupRimPoints())
        if (p.z < 0) back.push_back(p);
    const std::string folder = IsCone() ? "ConeIceCreamSpoon/" : "McSpoon/";
    for (const Vector3& p : back)
    {
        // Uses spoon1 whatever was chosen. The template is the same for each point, so the first
        // failure ends the loop.
        GameObject* spoon = engine::Prefab::Instantiate(folder + "spoon1",
                                                        cup.spoonPos ? cup.spoonPos->transform() : nullptr);
        if (!spoon) return;
        if (auto* setting = spoon->GetComponent<McSpoonSetting>())
            spoon->transform()->SetLocalEulerAngles(setting->origin);
        // cup.root needs no test here: without it CupRimPoints returns nothing and the loop body
        // is not entered.
        const Vector3 target = cup.root->transform()->position() + p + Vector3{0, decoration::kCupLift, 0};
        engine::Transform* t = spoon->transform();
        Tween::Move(t, {target.x, t->position().y, target.z}, 0.5f)
            .OnComplete([t, y = target.y] { Tween::MoveY(t, y, 0.25f); });
    }
}
