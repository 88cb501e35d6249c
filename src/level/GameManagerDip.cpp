// The popsicle's painted surface and the chocolate dip.
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "level/GameManagerStagesSupport.h"
#include "popsicle/ModelController.h"
#include "popsicle/PopsiclePainter.h"
#include "popsicle/PopsicleSetting.h"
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

// Builds the finished popsicle for the mould named in the preferences: the prefab goes under the
// scene's anchor, the painted map becomes its body texture, and the result stays hidden.
// FreezingClick calls this before FinishOpenMould, because the seasoning layer, the stick and
// later the coat are all parented to popsicleObj.
void GameManager::CreateTexture()
{
    std::string name = PreferenceStore::GetString(G::GAME_MODEL_NAME);
    // An empty name is logged but does not end the method; the null checks below carry it through
    // when no prefab, component or map comes back.
    if (name.empty()) engine::Log::Error("模具名字为空!");
    GameObject* anchor = ScenePopsicleAnchor();
    popsicleObj =
        engine::Prefab::Instantiate("PopsiclePrefab/" + name, anchor ? anchor->transform() : nullptr);
    popsicle = popsicleObj ? popsicleObj->GetComponent<PopsicleSetting>() : nullptr;
    if (popsicle) popsicle->LoadingNormalTexture();

    // The colours are reversed in a copy, so pickedColors keeps its own order for other readers.
    std::vector<engine::Color> colors = pickedColors;
    if (modelController && modelController->needUpsideDown) std::reverse(colors.begin(), colors.end());
    std::string path =
        PopsiclePainter::MapPath(name, PreferenceStore::GetInt(G::FOOD_PROCEPURAL_INDEX, 0), colors.size());
    auto map = engine::Resources::Load<engine::Texture2D>(path);
    if (map) popsicleTexture = PopsiclePainter::Paint(*map, colors);
    if (popsicle)
    {
        // Without both a body material and a painted texture the main texture is left as it was,
        // and SetMaterialValue still runs.
        if (engine::Material* m = popsicle->BodyMaterial(); m && popsicleTexture)
            m->SetMainTexture(popsicleTexture);
        popsicle->SetMaterialValue();
    }
    SetActive(popsicleObj, false);
}

// GetAnimationCurveValue reads keyframs and not animationCurve, so a change to animationCurve has
// no effect on the dip until it is copied here.
void GameManager::CuiPiCurveInit()
{
    keyframs = animationCurve;
    length = static_cast<int>(keyframs.size());
}

// Reads the curve as straight lines between keys, with x as time and y as value; the keys must be
// in ascending x. It returns 0 for an empty curve and from the last key onward, and AddCuiPi
// relies on that zero to notice the end.
float GameManager::GetAnimationCurveValue(float time) const
{
    if (keyframs.empty() || time >= keyframs.back().x) return 0;
    float at = time + Time::deltaTime;
    if (at <= keyframs.front().x) return keyframs.front().y;
    for (size_t i = 1; i < keyframs.size(); ++i)
        if (at <= keyframs[i].x)
        {
            engine::Vector2 a = keyframs[i - 1], b = keyframs[i];
            // With keys (0, 1) and (1, 3) and at = 0.25, k is 0.25 and the result is 1 + 2 * 0.25
            // = 1.5.
            float k = b.x > a.x ? (at - a.x) / (b.x - a.x) : 1.0f;
            return a.y + (b.y - a.y) * k;
        }
    // Reached when the look-ahead passes the last key while time itself has not: with a last key
    // at 1, time 0.99 and a frame of 0.02, at is 1.01.
    return keyframs.back().y;
}

bool GameManager::IsCuiPi() const
{
    // Only sauce type 1 counts here, while OnMouldBoxOpen stages the dip for any type other than
    // 0. gameData must be set, as it is dereferenced unchecked.
    LevelData* recipe = stages::CurPopsicleRecipe(*gameData);
    return recipe && recipe->sauceType == 1;
}

// Prepares one press of the dip: the body gets a collider in the fluid that follows it, and the
// mould holder is hidden out of the way. The string "test" is what Solve_OnCollision compares a
// contact's collider tag with, so the two places must change together.
void GameManager::AddCuiPiStart()
{
    HudShowHoldHint(false);
    GameObject* body = popsicle ? popsicle->GetPopsicleBody() : nullptr;
    // AddCuiPiUp removes the collider and clears the pointer, so each press makes a new one and a
    // repeated start without a release adds no second.
    if (body && !bodyCollider)
        if (PourFluid* fluid = EnsurePourFluid())
        {
            bodyCollider = fluid->AddFollowingCollider(body->transform(), "test");
            // The collider takes the body's own shape: a box round its mesh, whichever way it lies.
            auto* filter = body->GetComponent<engine::MeshFilter>();
            // A missing filter, a missing mesh or a mesh without vertices leads to the fixed
            // capsule, so a created collider is always given a shape.
            engine::Mesh* mesh = filter ? filter->mesh() : nullptr;
            if (bodyCollider && mesh && mesh->vertexCount() > 0)
                bodyCollider->SetBox(mesh->bounds().extents);
            else if (bodyCollider)
                bodyCollider->SetCapsule(0.4f, 2.2f);
        }
    if (body) body->tag = "test";
    SetActive(SceneMouldHolder(), false);
}

// Lowers the anchor by one frame's step for each held touch that ControlMove routes here, at a
// speed taken from the curve.
void GameManager::AddCuiPi()
{
    curveTime += Time::deltaTime;
    timer += Time::deltaTime;
    if (timer > duration)
    {
        Haptics::Feedback(0.5f);
        timer = 0;
    }
    // Lowering stops once the anchor's height is 7.15 or less; the last step may end slightly
    // below that.
    if (GameObject* anchor = ScenePopsicleAnchor(); anchor && anchor->transform()->localPosition().y > 7.15f)
    {
        const UserControl& uc = gameData->userControl;
        float v =
            uc.sauceCurveDuration > 0 ? GetAnimationCurveValue(curveTime / uc.sauceCurveDuration) : 0.0f;
        // Zero comes back when the curve has run out or its duration is not positive. The last
        // key's value then takes over, so a finger held longer keeps the popsicle sinking at the
        // final speed.
        if (v == 0 && !keyframs.empty()) v = keyframs.back().y;
        // The hanging popsicle's x axis runs along the lowering; take the sense of it that points down
        // into the bucket, whichever way the model was turned.
        float sense = anchor->transform()->right().y > 0 ? -1.0f : 1.0f;
        anchor->transform()->Translate({sense * v * uc.sauceFallSpeed * Time::deltaTime, 0, 0},
                                       engine::Space::Self);
    }
    if (popsicle && popsicle->GetPopsicleBody()) popsicle->GetPopsicleBody()->tag = "test";
}

// Handles the release: a new deepest dip is recorded and compared with the target line, the
// collider is removed, and the popsicle rises again whether or not it touched the chocolate.
void GameManager::AddCuiPiUp()
{
    // The next press starts again from the beginning of the speed curve.
    curveTime = 0;
    GameObject* anchor = ScenePopsicleAnchor();
    float y = anchor ? anchor->transform()->localPosition().y : 0.0f;
    // Two conditions must hold: Solve_OnCollision has recorded a touch, and this release is lower
    // than every recorded one. The default of 1000 lets the first dip pass.
    if (PreferenceStore::GetInt(G::GAME_SAUCE_TOUCH, 0) == 1 &&
        y < PreferenceStore::GetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f))
    {
        if (GameObject* coat = SceneSauceCoat())
            if (auto* r = coat->GetComponent<engine::Renderer>()) r->SetEnabled(true);
        PreferenceStore::SetFloat(G::GAME_SAUCE_HEIGHT, y);
        GameObject* edge = SceneCoatEdge();
        GameObject* line = popsicle ? popsicle->targetLine : nullptr;
        // The goal lies 0.45 below the line's position. With the line at 8, a coat edge above 7.55
        // ends the dip by itself; a lower edge only offers the done button.
        if (edge && line && edge->transform()->position().y > line->transform()->position().y - 0.45f)
        {
            gp = GamePhase::Waiting;
            AddCuiPiFinish_();
        }
        else if (gp != GamePhase::Waiting && !isFinshOpenMould)
            HudShowDone(true);
        SceneCuiPiCutOff();
    }
    if (bodyCollider)
    {
        if (PourFluid* fluid = GetComponent<PourFluid>()) fluid->RemoveCollider(bodyCollider);
        bodyCollider = nullptr;
    }
    StartRoutine(CuiPiGoUp());
}

// Raises the anchor evenly over one second to the height enterDip stored when the dip began. From
// 7 to 10.38, half a second gives 8.69.
engine::Routine GameManager::CuiPiGoUp()
{
    GameObject* anchor = ScenePopsicleAnchor();
    if (!anchor) co_return;
    engine::Transform* t = anchor->transform();
    float from = t->localPosition().y;
    for (float elapsed = 0; elapsed < 1.0f;)
    {
        co_await engine::NextFrame{};
        // A new downward touch cancels the rise, otherwise this routine and AddCuiPi would both
        // move the anchor.
        if (isCuiPiMovingDown) co_return;
        elapsed = std::min(1.0f, elapsed + Time::deltaTime);
        Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x, from + (cuiPiPopsicleTargetY - from) * elapsed, p.z});
    }
}

// The finish waits for the rise, because AddCuiPiFinish starts its own tweens on the same anchor.
engine::Routine GameManager::WaitForUp()
{
    co_await CuiPiGoUp();
    AddCuiPiFinish();
}

// Closes the dip once: isFinshOpenMould turns back later calls after the HUD has been tidied, so
// the coat is not attached or scored twice.
void GameManager::AddCuiPiFinish_()
{
    HudShowDone(false);
    gp = GamePhase::Waiting;
    HudShowHoldHint(false);
    if (popsicle) popsicle->ToggleTargetLine(false);
    if (isFinshOpenMould) return;
    isFinshOpenMould = true;
    if (GameObject* coat = SceneSauceCoat(); coat && popsicleObj)
        coat->transform()->SetParent(popsicleObj->transform(), true);
    // The coat's edge goes with the coat, so the score measures the dip and not the lift after it. The
    // markers stay at the chocolate's surface, where the coat ended at the deepest point; the popsicle has
    // risen since by the difference of heights, and the edge with it.
    GameObject* anchor = ScenePopsicleAnchor();
    // 1000 is the value OnMouldBoxOpen writes before the dip, so it means no depth was recorded
    // and the markers are not lifted.
    float deepest = PreferenceStore::GetFloat(G::GAME_SAUCE_HEIGHT, 1000.0f);
    // With a deepest height of 7.2 and the anchor now at 8.0, the markers move up by 0.8.
    float risen = anchor && deepest < 1000.0f ? anchor->transform()->localPosition().y - deepest : 0.0f;
    if (popsicleObj)
        for (GameObject* marker : {SceneCoatEdge(), GameObject::Find("g2")})
            if (marker)
            {
                marker->transform()->SetPosition(marker->transform()->position() + Vector3{0, risen, 0});
                marker->transform()->SetParent(popsicleObj->transform(), true);
            }
    if (anchor && anchor->transform()->localPosition().y <= cuiPiPopsicleTargetY)
        StartRoutine(WaitForUp());
    else
        AddCuiPiFinish();
}

float GameManager::DipScore(float edgeY, float lineY, float current)
{
    float e = std::fabs(edgeY - (lineY - 0.45f));
    return e > 0.4f ? std::max(0.0f, e / 3.0f) : current;
}

void GameManager::AddCuiPiFinish()
{
    GameObject* anchor = ScenePopsicleAnchor();
    engine::Camera* cam = engine::Camera::main();
    if (anchor)
    {
        engine::Transform* t = anchor->transform();
        // One second of waiting and 1.5 seconds of movement make 2.5 seconds, the same delay the
        // branch without an anchor uses.
        engine::TweenHandle seq = Tween::Sequence();
        // The turn, the move toward the camera and the camera's step back run together, so the popsicle
        // comes to the front without running into the camera.
        seq.AppendInterval(1.0f);
        seq.Append(Tween::LocalRotate(t, {0, 90, -110}, 1.5f));
        seq.Join(Tween::LocalMove(t, {-3.69f, 9.87f, 3.66f}, 1.5f));
        if (cam) seq.Join(Tween::LocalMove(cam->transform(), {0, 1, 2}, 1.5f).SetRelative());
        seq.AppendCallback(
            [this]
            {
                SetActive(SceneBucket(), false);
                if (os) os->isEnabled = false;
                ShowOffPopsicle();
            });
    }
    else
        Invoke("ShowOffPopsicle", 2.5f, [this] { ShowOffPopsicle(); });

    // The score is read at once, while the sequence is still in its opening pause, so the turn
    // toward the camera cannot shift the edge against the line.
    GameObject* edge = SceneCoatEdge();
    GameObject* line = popsicle ? popsicle->targetLine : nullptr;
    if (edge && line)
        PreferenceStore::SetFloat(G::GAME_CUR_CUIPI_SCORE,
                                  DipScore(edge->transform()->position().y, line->transform()->position().y,
                                           PreferenceStore::GetFloat(G::GAME_CUR_CUIPI_SCORE, 0.0f)));
    // Comparing with exact zero works because DipScore either returns the stored value untouched
    // or gives more than 0.4 / 3, about 0.13.
    bool isPerfect = PreferenceStore::GetFloat(G::GAME_CUR_CUIPI_SCORE, 0.0f) == 0.0f;
    SDKManager::LogDesignEvent("um_g_add_chocolate_sauce",
                               {"um_g_current_level", stages::Level(), "um_g_sauce_star", isPerfect});
}
