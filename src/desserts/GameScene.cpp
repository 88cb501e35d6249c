/*
 * Stages the surroundings of a level: it shows the objects of the current food, sets the
 * background colour, rebuilds the bought upgrade items and plays the camera and pan moves of the
 * bake. OnInit is the entry, needs a current LevelDriver, and runs MouldSetting first, which
 * records the positions that later moves return to. The bake goes from BakeMouldMoveToCooktop
 * through BakeMouldReturnOrigin to TurnOutOntoPad, as routines that wait on tweens. The live scene
 * is held in instance, which callbacks wrapped by WhileLive compare before they touch any member.
 */
#include "desserts/GameScene.h"

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "data/G.h"
#include "data/SavedProgress.h"
#include "desserts/CooktopSetting.h"
#include "desserts/MouldController.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/mesh/MeshSplitter.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "level/LevelDriver.h"
#include "popsicle/PopsiclePainter.h"

#include <algorithm>
#include <map>

using engine::Color;
using engine::GameObject;
using engine::Log;
using engine::Tween;
using engine::Vector3;

REGISTER_COMPONENT(GameScene)

namespace
{
// The parse result is ignored, so this is meant for literals; PickBackgroundColor checks text that
// comes from the level data itself.
Color Html(const char* text)
{
    Color c;
    engine::Color::TryParseHtml(text, c);
    return c;
}

void SetActive(GameObject* go, bool isActive)
{
    if (go) go->SetActive(isActive);
}

engine::Transform* MainCameraTransform()
{
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->transform() : nullptr;
}

/// The renderer's own material, for the objects whose colour the staging sets.
engine::Material* OwnMaterial(GameObject* go)
{
    if (!go) return nullptr;
    auto* r = go->GetComponent<engine::Renderer>();
    return r ? r->material() : nullptr;
}
} // namespace

// The lengths of these lists are repeated as numbers elsewhere: Range(0, 4) in PickBackgroundColor
// and % 5 in ChangeConeColor. Adding or removing a colour means changing those too.
GameScene::GameScene()
    : cameraBackground{Html("#417CE9"), Html("#EDEA71"), Html("#F2B343"), Html("#F46F59")},
      tempColor{Html("#FF3D5F"), Html("#FBA93D"), Html("#FFFF36"), Html("#B1FF45"), Html("#75D3FF")}
{
}

void GameScene::Deserialize(engine::ComponentReader& r)
{
    r.Ref("Environment", Environment);
    r.Ref("desktop", desktop);
    r.Ref("singleLight", singleLight);
    r.Ref("zhuobu", zhuobu);
    r.Ref("desktopDecoration", desktopDecoration);
    r.Ref("mcCup", mcCup);
    r.Ref("mcChurnMachine", mcChurnMachine);
    r.Ref("mcEmitterMachine", mcEmitterMachine);
    r.Ref("mcFlurryShelf", mcFlurryShelf);
    r.Ref("mcZuoMian", mcZuoMian);
    r.Ref("coneIceCreamContainer", coneIceCreamContainer);
    r.Ref("coneIceCreamGo", coneIceCreamGo);
    r.Ref("coneIceCreamZuoMian", coneIceCreamZuoMian);
    r.Ref("mcSeasonBottleParent", mcSeasonBottleParent);
    r.Ref("g1", g1);
    r.Ref("g2", g2);
    r.Ref("popsiclePos", popsiclePos);
    r.Ref("mould", mould);
    r.Ref("sauce", sauce);
    r.Ref("bakeMould", bakeMould);
    r.Ref("bottomPad", bottomPad);
    r.Ref("cooktopFireFx", cooktopFireFx);
    r.Ref("cooktop", cooktop);
    r.Ref("itemsParent", itemsParent);
}

void GameScene::Awake()
{
    // A second scene removes itself and leaves the first one in place as instance.
    if (instance && instance != this)
    {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = this;
}

void GameScene::OnDestroy()
{
    // The test matters for a rejected duplicate: its destruction must not clear the pointer to the
    // scene that is still live.
    if (instance == this) instance = nullptr;
}

// Wraps a callback so that it runs only while this scene is still the live one. A tween can finish
// after the scene is gone, and a lambda holding this would then touch a dead object; here the
// pointer is only compared before fn is called.
std::function<void()> GameScene::WhileLive(std::function<void()> fn)
{
    return [self = this, fn = std::move(fn)]
    {
        if (GameScene::instance == self) fn();
    };
}

// ---------------------------------------------------------------------------------------------------------
// Level start.

void GameScene::OnInit()
{
    LevelDriver* gm = LevelDriver::Current();
    if (!gm)
    {
        Log::Error("GameScene.OnInit needs the level driver");
        return;
    }
    MouldSetting(gm->curTargetFood);
    PickBackgroundColor();
    if (engine::Material* cloth = OwnMaterial(zhuobu)) cloth->SetColor("_Color", curBackgroundColor);

    if (gm->curTargetFood == TargetFood::SnapperBake)
    {
        mouldController = bakeMould ? bakeMould->GetComponent<MouldController>() : nullptr;
        if (mouldController) mouldController->OnInit();
    }
    else if (gm->curTargetFood == TargetFood::Popsicle)
    {
        mouldController = mould ? mould->GetComponent<MouldController>() : nullptr;
        LoadStick();
        if (mouldController) mouldController->OnInit();
    }
    // The cream desserts do not set mouldController in this method, so only the two foods with a
    // mould report a missing one.
    if ((gm->curTargetFood == TargetFood::SnapperBake || gm->curTargetFood == TargetFood::Popsicle) &&
        !mouldController)
        Log::Error("GameScene: the mould of this food has no MouldController");
    InitItems();
}

void GameScene::PickBackgroundColor()
{
    LevelDriver* gm = LevelDriver::Current();
    // The conditional yields a temporary string, and binding it to a const reference keeps it
    // alive until the method returns.
    const std::string& text = gm ? gm->globalLevelData.backgroundColor : std::string();
    if (!text.empty())
    {
        Color parsed;
        if (Color::TryParseHtml(text.c_str(), parsed))
        {
            curBackgroundColor = parsed;
            return;
        }
        // Bad content must not leave the level without a colour: draw one as for an empty text.
        Log::Error("GameScene: the background colour \"" + text + "\" of global level " +
                   std::to_string(gm->globalLevelData.id) + " is not an HTML colour; drawing one");
    }
    curBackgroundColor = cameraBackground[static_cast<size_t>(engine::Random::Range(0, 4))];
}

// Switches on the objects of the given food and off those of the others, then puts the shared
// pieces into their starting state. Objects the scene does not have are passed over.
void GameScene::MouldSetting(TargetFood targetFood)
{
    bool isPopsicle = targetFood == TargetFood::Popsicle;
    bool isBake = targetFood == TargetFood::SnapperBake;
    bool isMc = targetFood == TargetFood::McFlurry;
    bool isCone = targetFood == TargetFood::ConeIceCream;
    SetActive(mould, isPopsicle);
    SetActive(bakeMould, isBake);
    if (cooktop) cooktop->gameObject()->SetActive(isBake);
    SetActive(mcCup, isMc);
    SetActive(mcZuoMian, isMc);
    SetActive(coneIceCreamContainer, isCone);
    SetActive(coneIceCreamGo, isCone);
    SetActive(coneIceCreamZuoMian, isCone);

    ConeCreamSetMaxLength(0.02f);

    // These three start hidden for every food, the cream desserts included.
    SetActive(mcChurnMachine, false);
    SetActive(mcFlurryShelf, false);
    SetActive(mcEmitterMachine, false);

    if (isCone)
    {
        LevelDriver* gm = LevelDriver::Current();
        const LevelData* level = gm ? gm->levelData : nullptr;
        const GameData* gd = G::dc.gd.get();
        const ConeIceCreamCurve* curve =
            level && gd ? gd->coneIceCreamCurveDict.Get(level->coneIceCreamCurveDatas) : nullptr;
        // Only a curve with more than two entries raises the machine. A level without a curve logs
        // an error but still gets its durations set up below.
        if (!curve)
            Log::Error("GameScene: no cone curve " +
                       std::to_string(level ? level->coneIceCreamCurveDatas : 0) + " for this level");
        else if (curve->curveDatas.size() > 2 && mcEmitterMachine)
        {
            // A taller swirl needs the nozzle higher.
            engine::Transform* t = mcEmitterMachine->transform();
            // The offset is added to the current position, so another call for such a level would
            // raise the machine by a further 0.25.
            t->SetPosition(t->position() + Vector3{0, 0.25f, 0});
        }
        CreamMachineInitDuration();
    }

    SetActive(bottomPad, false);
    SetActive(cooktopFireFx, false);
    SetActive(desktopDecoration, isPopsicle);

    // Has to come before the bake placement at the end of this method. MoveToCooktop lifts the pan
    // to this height and ReturnOrigin brings it back to this position; recorded later, it would be
    // the counter position instead.
    if (bakeMould) originBakeMouldPos = bakeMould->transform()->position();
    if (bottomPad) originBottomPadPos = bottomPad->transform()->position();

    if (isBake && bakeMould) bakeMould->transform()->SetPosition({0, 7.9f, 1.1f});
}

void GameScene::LoadStick()
{
    if (!popsiclePos)
    {
        Log::Error("GameScene has no popsicle anchor for the stick");
        return;
    }
    GameObject* made = engine::Prefab::Instantiate("StickPrefab/stick1");
    if (!made) return; // the missing template is logged by the load
    made->transform()->SetParent(popsiclePos->transform(), true);
    stick = made;
    // Starts out beside the mould; the stick-in step slides it to the mould's depth.
    stick->transform()->SetLocalPosition(stick->transform()->localPosition() + Vector3{G::STICK_X, 0, 0});
}

// Swaps in the coat named after the saved model, or keeps the one wired up in the scene. An empty
// name, an absent template and a failed load all leave sauce as it was.
void GameScene::LoadSauce()
{
    std::string name = SavedProgress::GetString(G::GAME_MODEL_NAME, "");
    std::string path = "SaucePrefab/" + name;
    if (!name.empty() && engine::Prefab::Exists(path))
    {
        if (GameObject* made = engine::Prefab::Instantiate(path))
        {
            if (popsiclePos) made->transform()->SetParent(popsiclePos->transform(), true);
            sauce = made;
        }
    }
    else
        Log::Warning("GameScene: no coat template \"" + path + "\"; the scene's coat is used");
    if (!sauce)
    {
        Log::Error("GameScene: no chocolate coat to load");
        return;
    }
    // Only the renderer is switched off, so the coat is loaded and active but not yet visible.
    if (auto* r = sauce->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    SauceLoadingNormalTexture();
}

// Paints the lid's decal in the given colours. When the lid, its "Emblem" child, the material or
// one of the pictures is missing, the method returns early and the decal stays as the scene has
// it.
void GameScene::PaintLidDecal(const std::string& modelName, int layout,
                              const std::vector<engine::Color>& colors)
{
    if (!mouldController || !mouldController->lid) return;
    engine::Transform* decal = mouldController->lid->transform()->FindDeep("Emblem");
    engine::Material* m = decal ? OwnMaterial(decal->gameObject()) : nullptr;
    if (!m) return;
    std::string number = modelName;
    // "Model12" becomes "12" and leads to "Emblem12"; a name without "Model" is appended whole.
    if (size_t at = number.find("Model"); at != std::string::npos) number.erase(at, 5);
    // A mould without its own decal keeps the scene's.
    std::string path = "ModelPrefab/Textures/Emblem" + number;
    if (!engine::Resources::Exists<engine::Texture2D>(path)) return;
    auto picture = engine::Resources::Load<engine::Texture2D>(path);
    // The map depends on the model, the layout and the number of colours, so a combination without
    // its own map leaves the decal unpainted.
    auto map = engine::Resources::Load<engine::Texture2D>(
        PopsiclePainter::MapPath(modelName, layout, colors.size()));
    if (!picture || !map) return;
    m->SetMainTexture(PopsiclePainter::PaintDecal(*picture, *PopsiclePainter::Paint(*map, colors)));
    m->SetColor("_Color", engine::Color(1, 1, 1, 1));
}

// Rebuilds the upgrade items by replaying the steps in order: each one takes out the items it
// replaces and adds its own, so ItemNameList ends as the set now on show. The saved number is the
// next step to buy; 4 therefore replays steps 1 to 3, and the default 2 replays step 1.
void GameScene::InitItems()
{
    const GameData* gd = G::dc.gd.get();
    ItemNameList.clear();
    std::map<std::string, std::string> materials;
    int next = SavedProgress::GetInt(G::SCENE_UPGRADE, 2);
    int lastStep = 0;
    if (gd)
        for (const UpgradeScene& step : gd->upgradeScene)
            lastStep = std::max(lastStep, step.id);
    // A save from a longer table names steps this one lacks: what this table has is rebuilt. (2, nothing
    // bought yet, is every fresh save, also with a table that has no steps.)
    if (next > 2 && next - 1 > lastStep)
        Log::Error("GameScene: saved " + std::string(G::SCENE_UPGRADE) + " " + std::to_string(next) +
                   " is past the last scene upgrade step " + std::to_string(lastStep) +
                   "; the steps up to it are rebuilt");
    // With a last step of 5, a saved 9 gives 5; a saved 1, 0 or negative number gives 0, and so
    // does a table without steps.
    int bought = next > 1 ? std::min(next - 1, lastStep) : 0; // next - 1 of the smallest int would overflow
    for (int k = 1; k <= bought && gd; ++k)
    {
        const UpgradeScene* step = gd->upgradeSceneDict.Get(k);
        if (!step)
        {
            Log::Error("GameScene: scene upgrade step " + std::to_string(k) + " has no record; skipped");
            continue;
        }
        // Removal comes before adding so that a step can replace an item with one of the same
        // name; the other way round it would delete what it had just added. The material entry
        // goes too, or a later item of that name would inherit it.
        for (const std::string& gone : step->replaceItems)
        {
            std::erase(ItemNameList, gone);
            materials.erase(gone);
        }
        for (size_t i = 0; i < step->itemNames.size(); ++i)
        {
            ItemNameList.push_back(step->itemNames[i]);
            // With three items and two materials the third item gets an empty text and is still
            // passed to UpgradeItemSetMaterials. A step that lists no materials makes no entries
            // at all.
            if (!step->itemMaterials.empty())
                materials[step->itemNames[i]] = i < step->itemMaterials.size() ? step->itemMaterials[i] : "";
        }
    }
    if (!itemsParent)
    {
        if (!ItemNameList.empty()) Log::Error("GameScene has no parent for the upgrade items");
        return;
    }
    // A damaged save may hold any int here; below step 1 nothing is bought (and next - 1 must not wrap).
    itemsParent->name = "Upgrade Lv" + std::to_string(std::max(next, 1) - 1);
    for (const std::string& name : ItemNameList)
    {
        GameObject* item = engine::Prefab::Instantiate("EnvironmentPrefabs/upgradeItems/" + name);
        if (!item) continue; // logged by the load
        item->name = name + "(Clone)";
        if (auto it = materials.find(name); it != materials.end()) UpgradeItemSetMaterials(item, it->second);
        item->transform()->SetParent(itemsParent->transform(), true);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Solid-colour view.

void GameScene::EnterSoildColor()
{
    // The scenery is hidden only after the cloth has finished growing, while the colours are set
    // at once. Without a cloth there is no tween to wait for, so the scenery stays and only the
    // colours change.
    if (zhuobu)
        Tween::Scale(zhuobu->transform(), Vector3{4, 100, 1}, 0.1f)
            .OnComplete(WhileLive(
                [this]
                {
                    SetActive(Environment, false);
                    SetActive(desktop, false);
                    SetActive(mcZuoMian, false);
                    SetActive(zhuobu, false);
                    SetActive(coneIceCreamZuoMian, false);
                    LevelDriver* gm = LevelDriver::Current();
                    bool isCreamFood = gm && (gm->curTargetFood == TargetFood::McFlurry ||
                                              gm->curTargetFood == TargetFood::ConeIceCream);
                    engine::RenderSettings::shadowDistance = isCreamFood ? 7.0f : 6.0f;
                }));
    RandomCameraBackgroundColor();
}

// Draws nothing at random itself: it gives the camera and the plane the colour PickBackgroundColor
// chose, so that has to have run first. The cloth got the same colour in OnInit, which makes the
// three match.
void GameScene::RandomCameraBackgroundColor()
{
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = curBackgroundColor;
    LevelDriver* gm = LevelDriver::Current();
    GameObject* plane = gm ? gm->EnterSoildColorPlane : nullptr;
    if (!plane) return;
    if (engine::Material* m = OwnMaterial(plane)) m->SetColor("_Color", curBackgroundColor);
    plane->SetActive(true);
}

void GameScene::ExitSoildColor()
{
    if (!zhuobu) return;
    // The cloth was switched off when the solid-colour view began and has to be active again to be
    // seen shrinking back. The environment and the light follow once it has its normal size.
    zhuobu->SetActive(true);
    Tween::Scale(zhuobu->transform(), Vector3::one(), 0.1f)
        .OnComplete(WhileLive(
            [this]
            {
                SetActive(Environment, true);
                LevelDriver* gm = LevelDriver::Current();
                if (gm && singleLight)
                {
                    singleLight->transform()->SetRotation(gm->origMainLightRot);
                    if (auto* light = singleLight->GetComponent<engine::Light>())
                        light->intensity = gm->origLightIntensity;
                }
            }));
}

// ---------------------------------------------------------------------------------------------------------
// Moulds and the coat.

engine::TweenHandle GameScene::OpenMouldBase(std::function<void()> callback)
{
    if (!mouldController || !mouldController->lid)
    {
        Log::Error("GameScene.OpenMouldBase: the active mould has no lid");
        return {};
    }
    // The turn is relative to the lid's present angle, so a second call would swing it a further
    // 120 degrees. The handle is returned so that a routine can wait for the lid, as ReturnOrigin
    // does; without a lid the handle is empty and the callback is not run.
    engine::TweenHandle h =
        Tween::LocalRotate(mouldController->lid->transform(), Vector3{-120, 0, 0}, 0.8f).SetRelative();
    if (callback) h.OnComplete(WhileLive(std::move(callback)));
    return h;
}

void GameScene::OpenMouldFail()
{
    // Both shakes are ended by their ids first, so they do not go on moving the mould while the
    // lid opens.
    Tween::Kill(G::MouldShakePosition);
    Tween::Kill(G::MouldShakeRotate);
    isFail = true;
    HudShowFailView();
    OpenMouldBase([this] { EmojiShowShock(); });
}

// Cuts the coat along the line from g1 to g2 and keeps the separated piece in extraSauce. If the
// cut cannot be made, an error is logged and extraSauce is not given a new piece.
void GameScene::CuiPiCutOff(GameObject* parent)
{
    // A coat piece that is already going away must not be kept (its object is freed at the frame's end).
    if (extraSauce && extraSauce->isDestroyed()) extraSauce = nullptr;
    if (!sauce || !g1 || !g2)
    {
        Log::Error("GameScene.CuiPiCutOff: no coat or no cut line (g1, g2)");
        return;
    }
    Vector3 p1 = g1->transform()->position(), p2 = g2->transform()->position();
    // The plane holds the cut line and the z direction. With g1 at (1, 0, 0) and g2 at (-1, 0, 0)
    // the cross product is (0, 2, 0), so the normal points up and the cut is level; swapping the
    // two flips the normal. The points must differ in x or y, or the product is zero and there is
    // no plane.
    Vector3 normal = Vector3::Cross(p1 - p2, Vector3{0, 0, -1}).Normalized();
    Vector3 point = (p1 + p2) * 0.5f;
    auto* splitter = sauce->GetComponent<engine::MeshSplitter>();
    if (!splitter)
    {
        Log::Error("GameScene.CuiPiCutOff: the coat " + sauce->Path() + " has no mesh splitter");
        return;
    }
    engine::SplitResult r = splitter->Split(engine::Plane::FromPointNormal(point, normal),
                                            parent ? parent->transform() : nullptr);
    if (!r.ok)
    {
        Log::Error(r.error);
        return;
    }
    extraSauce = r.piece;
}

void GameScene::MainCameraAddParticle(const std::vector<engine::ParticleRenderer*>& renderers)
{
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
    {
        Log::Error("GameScene.MainCameraAddParticle: no main camera");
        return;
    }
    auto* fluid = cam->GetComponent<engine::FluidRenderer>();
    // The component is added on the first call and reused afterwards. The list given replaces the
    // former one and is not appended to it.
    if (!fluid) fluid = cam->gameObject()->AddComponent<engine::FluidRenderer>();
    fluid->particleRenderers = renderers;
}

void GameScene::MainCameraAddParticle(const std::vector<GameObject*>& emitters)
{
    std::vector<engine::ParticleRenderer*> renderers;
    // Null entries and objects without a particle renderer are dropped, so the list may come out
    // shorter or empty.
    for (GameObject* go : emitters)
        if (auto* r = go ? go->GetComponent<engine::ParticleRenderer>() : nullptr) renderers.push_back(r);
    MainCameraAddParticle(renderers);
}

void GameScene::HideGameManagerScene()
{
    for (GameObject* go : {Environment, desktop, singleLight, mcCup, mcChurnMachine, mcEmitterMachine,
                           mcFlurryShelf, mcZuoMian, coneIceCreamContainer, coneIceCreamGo, mould, bakeMould,
                           desktopDecoration, bottomPad, cooktopFireFx})
        SetActive(go, false);
    if (cooktop) cooktop->gameObject()->SetActive(false);
    // Clearing these pointers makes later calls pass over the objects: ToggleCooktopFireFx, for
    // instance, then does nothing instead of showing the fire again.
    mould = nullptr;
    bakeMould = nullptr;
    desktopDecoration = nullptr;
    bottomPad = nullptr;
    cooktopFireFx = nullptr;
}

void GameScene::ChangeConeColor()
{
    // The counter goes up before it is used, so a count of 0 gives entry 1 first, and entry 0
    // comes round after entry 4. The length in use is passed back unchanged.
    ++changeColorTime;
    Color c = tempColor[static_cast<size_t>(changeColorTime % 5)];
    CreamMachineSetColor(c, ConeCreamMaxLength());
}

// ---------------------------------------------------------------------------------------------------------
// Cooktop and the bake pan.

void GameScene::SetCooktopProgress(float percent)
{
    if (cooktop) cooktop->SetCooktopProgress(percent);
}

void GameScene::ToggleCooktopFireFx(bool enable)
{
    SetActive(cooktopFireFx, enable);
}

void GameScene::IncreaseFire(bool isOn)
{
    if (!cooktopFireFx) return;
    // These are fixed speeds, not factors, so repeated calls with the same value change nothing
    // more. Only the effect itself and its direct children are reached.
    float speed = isOn ? 2.5f : 1.0f;
    if (auto* ps = cooktopFireFx->GetComponent<engine::ParticleSystem>()) ps->SetStartSpeed(speed);
    for (engine::Transform* child : cooktopFireFx->transform()->children())
    {
        if (child->gameObject()->name == "faguang") continue; // the glow keeps its speed
        if (auto* ps = child->gameObject()->GetComponent<engine::ParticleSystem>()) ps->SetStartSpeed(speed);
    }
}

void GameScene::BakeMouldMoveToCooktop()
{
    engine::Transform* cam = MainCameraTransform();
    if (!bakeMould || !cam)
    {
        Log::Error("GameScene.BakeMouldMoveToCooktop: no bake pan or no main camera");
        return;
    }
    // MoveToCooktop uses both pointers without testing them, so the check above is its
    // precondition.
    StartRoutine(MoveToCooktop(bakeMould->transform(), cam));
}

engine::Routine GameScene::MoveToCooktop(engine::Transform* pan, engine::Transform* cam)
{
    // Lifted off the counter back to its scene height, then carried over while the camera follows.
    co_await Tween::Move(pan, Vector3{0, originBakeMouldPos.y - pan->position().y, 0}, 1.0f).SetRelative();
    // The two pan tweens are not waited for. With their delay they end after 1.5 seconds, while
    // the camera arrives after 1, so the pan is still settling when the phase changes to Freezing.
    Tween::Move(pan, Vector3{3.6f, 8.32f, 0.5f}, 1.0f).SetDelay(0.5f);
    Tween::Rotate(pan, Vector3{0, -70, 0}, 1.0f).SetDelay(0.5f);
    Tween::Rotate(cam, Vector3{35.3f, 180, 0}, 1.0f);
    co_await Tween::Move(cam, Vector3{3.59f, 10.58f, 4.02f}, 1.0f);
    if (LevelDriver* gm = LevelDriver::Current()) gm->gp = GamePhase::Freezing;
    HudToggleHoldToHeat(true);
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->openFire, 0, 1);
}

void GameScene::BakeMouldReturnOrigin(std::shared_ptr<engine::Texture2D> texture)
{
    LevelDriver* gm = LevelDriver::Current();
    engine::Transform* cam = MainCameraTransform();
    if (!gm || !bakeMould || !cam)
    {
        Log::Error("GameScene.BakeMouldReturnOrigin: no level driver, bake pan or main camera");
        return;
    }
    // The cake holder is hung under the pan so that it travels along; TurnOutOntoPad takes it off
    // again. The texture is merely handed from routine to routine until ShowSnapperBake receives
    // it.
    if (gm->snapperBakeParent) gm->snapperBakeParent->transform()->SetParent(bakeMould->transform(), true);
    StartRoutine(ReturnOrigin(bakeMould->transform(), cam, std::move(texture)));
}

engine::Routine GameScene::ReturnOrigin(engine::Transform* pan, engine::Transform* cam,
                                        std::shared_ptr<engine::Texture2D> texture)
{
    LevelDriver* gm = LevelDriver::Current();
    Tween::Move(pan, originBakeMouldPos, 1.0f).SetDelay(1.0f);
    Tween::Rotate(pan, Vector3::zero(), 1.0f).SetDelay(1.0f);
    Tween::Rotate(cam, gm->openMouldCameraRot, 1.0f).SetDelay(1.0f);
    // The four tweens share the same delay and length, so waiting for this one covers them all,
    // two seconds in total.
    co_await Tween::Move(cam, gm->openMouldCameraPos, 1.0f).SetDelay(1.0f);
    if (cooktop) cooktop->gameObject()->SetActive(false);
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->closeBox, 0, 1);
    // Waiting on the handle takes the place of a callback: the cake is not turned out before the
    // lid is fully open.
    co_await OpenMouldBase(nullptr);
    Haptics::Feedback(0.5f);
    BakeMouldMoveToBottomPad(texture);
    if (LevelDriver* g = LevelDriver::Current()) SetActive(g->EnterSoildColorPlane, false);
}

void GameScene::BakeMouldMoveToBottomPad(std::shared_ptr<engine::Texture2D> texture)
{
    LevelDriver* gm = LevelDriver::Current();
    engine::Transform* cam = MainCameraTransform();
    if (!gm || !gm->snapperBakeParent || !cam)
    {
        Log::Error("GameScene.BakeMouldMoveToBottomPad: no cake holder or no main camera");
        return;
    }
    StartRoutine(TurnOutOntoPad(gm->snapperBakeParent->transform(), cam, std::move(texture)));
}

engine::Routine GameScene::TurnOutOntoPad(engine::Transform* cake, engine::Transform* cam,
                                          std::shared_ptr<engine::Texture2D> texture)
{
    Tween::Move(cam, Vector3{0, 13, 5}, 0.3f);
    Tween::Rotate(cam, Vector3{32, 180, 0}, 0.3f);
    // Detached from the pan, or the cake would be carried off when the pan slides away below.
    cake->SetParent(nullptr, true);
    Tween::Rotate(cake, Vector3{70, 0, 0}, 1.0f);
    co_await Tween::Move(cake, Vector3{0, 11, 1.6f}, 1.0f);
    // The flip: past 360 degrees, about the cake's own x.
    co_await Tween::LocalRotate(cake, Vector3{270, 0, 0}, 2.0f, engine::RotateMode::FastBeyond360)
        .SetRelative();
    // The cake was tipped to 70 degrees and the flip added 270, which makes 340; this closes the
    // last 20 while the camera moves in.
    Tween::Rotate(cake, Vector3::zero(), 1.0f);
    co_await Tween::Move(cam, Vector3{0, 12.09f, 4.93f}, 1.0f);
    // The plate slides in from the left while the pan slides out to the right.
    if (bottomPad)
    {
        bottomPad->SetActive(true);
        engine::Transform* pad = bottomPad->transform();
        // Starts 10 units off and slides to the position MouldSetting recorded.
        pad->SetPosition(pad->position() - Vector3{10, 0, 0});
        Tween::Move(pad, originBottomPadPos, 1.0f);
    }
    // Takes as long as the plate's slide, so waiting for the pan covers both. Without a pan there
    // is no wait, and the slicing follows at once.
    if (bakeMould) co_await Tween::Move(bakeMould->transform(), Vector3{10, 0, 0}, 1.0f).SetRelative();
    if (LevelDriver* gm = LevelDriver::Current()) gm->SliceSnapperBake();
    ShowSnapperBake(texture);
}
