#pragma once

#include "data/Enums.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class ParticleRenderer;
class Texture2D;
class Transform;
} // namespace engine

class CooktopSetting;
class MouldController;
class McEmitterSetting;
class TolmCurvedLine3D;

/// The fixed scenery of the level scene: shows the level's food and its counter, picks the background
/// colour, loads the popsicle stick and coat, switches in and out of the solid-colour view, opens mould
/// lids, cuts the chocolate coat, drives the cooktop and carries the bake pan through its choreography.
/// Every scene reference is set in the scenery template; the level driver reaches it through `instance`.
class GameScene : public engine::Component
{
public:
    static inline GameScene* instance = nullptr;

    bool isFail = false;

    // The room and the counter.
    engine::GameObject* Environment = nullptr;
    engine::GameObject* desktop = nullptr;
    engine::GameObject* singleLight = nullptr;
    engine::GameObject* zhuobu = nullptr;
    engine::GameObject* desktopDecoration = nullptr;

    // Sundae and cone.
    engine::GameObject* mcCup = nullptr;
    engine::GameObject* mcChurnMachine = nullptr;
    engine::GameObject* mcEmitterMachine = nullptr;
    engine::GameObject* mcFlurryShelf = nullptr;
    engine::GameObject* mcZuoMian = nullptr;
    engine::GameObject* coneIceCreamContainer = nullptr;
    engine::GameObject* coneIceCreamGo = nullptr;
    engine::GameObject* coneIceCreamZuoMian = nullptr;
    engine::GameObject* mcSeasonBottleParent = nullptr;

    // Popsicle.
    engine::GameObject* g1 = nullptr;
    engine::GameObject* g2 = nullptr;
    engine::GameObject* popsiclePos = nullptr;
    engine::GameObject* mould = nullptr;
    engine::GameObject* sauce = nullptr;
    engine::GameObject* stick = nullptr;
    engine::GameObject* extraSauce = nullptr;

    // Taiyaki.
    engine::GameObject* bakeMould = nullptr;
    engine::GameObject* bottomPad = nullptr;
    engine::GameObject* cooktopFireFx = nullptr;
    CooktopSetting* cooktop = nullptr;
    engine::Vector3 originBakeMouldPos;
    engine::Vector3 originBottomPadPos;

    MouldController* mouldController = nullptr;
    engine::GameObject* itemsParent = nullptr;
    std::vector<std::string> ItemNameList;

    int changeColorTime = 0;
    std::vector<engine::Color> cameraBackground;
    std::vector<engine::Color> tempColor;
    engine::Color curBackgroundColor = engine::Color::white();

    GameScene();

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    // Level start.
    void OnInit();
    void MouldSetting(TargetFood targetFood);
    void LoadStick();
    void LoadSauce();
    /// Paints the closed mould's lid decal: the mould's outline in the tastes poured, band by band (colours
    /// in region order).
    void PaintLidDecal(const std::string& modelName, int layout, const std::vector<engine::Color>& colors);
    void InitEnvironment() { InitItems(); }
    /// Rebuilds the scenery bought with the scene upgrades so far.
    void InitItems();

    // Solid-colour view.
    void EnterSoildColor();
    void ExitSoildColor();
    void RandomCameraBackgroundColor();

    // Moulds and the coat.
    engine::TweenHandle OpenMouldBase(std::function<void()> callback);
    void OpenMouldFail();
    void CuiPiCutOff(engine::GameObject* parent);
    void MainCameraAddParticle(const std::vector<engine::ParticleRenderer*>& renderers);
    /// The same for a list of emitter objects, each drawn by the particle renderer it carries.
    void MainCameraAddParticle(const std::vector<engine::GameObject*>& emitters);
    void HideGameManagerScene();
    void ChangeConeColor();

    // Cooktop and the bake pan.
    void SetCooktopProgress(float percent);
    void ToggleCooktopFireFx(bool enable);
    void IncreaseFire(bool isOn);
    void BakeMouldMoveToCooktop();
    void BakeMouldReturnOrigin(std::shared_ptr<engine::Texture2D> texture);
    void BakeMouldMoveToBottomPad(std::shared_ptr<engine::Texture2D> texture);

    MouldController* GetMould() const { return mouldController; }
    CooktopSetting* GetCooktop() const { return cooktop; }
    engine::GameObject* GetBottomPad() const { return bottomPad; }
    const std::vector<engine::Color>& GetBackgroundRndColor() const { return cameraBackground; }

private:
    void PickBackgroundColor();
    engine::Routine MoveToCooktop(engine::Transform* pan, engine::Transform* cam);
    engine::Routine ReturnOrigin(engine::Transform* pan, engine::Transform* cam,
                                 std::shared_ptr<engine::Texture2D> texture);
    engine::Routine TurnOutOntoPad(engine::Transform* cake, engine::Transform* cam,
                                   std::shared_ptr<engine::Texture2D> texture);
    /// Runs fn only while this is still the live staging (tween callbacks may outlive a level).
    std::function<void()> WhileLive(std::function<void()> fn);

    // Calls into the parts of the game that other subsystems own: the cone's tube and cream machine, the
    // popsicle coat, the HUD, the guest's emoji, the upgrade items and the taiyaki presentation.
    void ConeCreamSetMaxLength(float length);
    float ConeCreamMaxLength() const;
    void CreamMachineInitDuration();
    void CreamMachineSetColor(engine::Color color, float creamLength);
    void SauceLoadingNormalTexture();
    void HudShowFailView();
    void HudToggleHoldToHeat(bool isOn);
    void EmojiShowShock();
    void UpgradeItemSetMaterials(engine::GameObject* item, const std::string& materials);
    void ShowSnapperBake(const std::shared_ptr<engine::Texture2D>& texture);

    McEmitterSetting* CreamMachine() const;
    TolmCurvedLine3D* ConeTube() const;

    float coneCreamMaxLength_ = 0.02f; // the tube's length while the tube has no component of its own
};
