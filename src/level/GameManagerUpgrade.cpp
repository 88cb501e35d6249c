// The scene-upgrade view on the level driver: before the first tap the camera moves to an overview of the
// shop, with the overview's lens, and back when the view is cancelled.
#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "guests/Guests.h"
#include "level/GameManager.h"
#include "ui/TapPanel.h"

#include <functional>

using engine::GameObject;

namespace
{
const engine::Vector3 kOverviewPosition{-23.7f, 13.3f, 13.4f};
const engine::Vector3 kOverviewRotation{4.3f, 153.4f, 0};
const engine::Vector2 kOverviewSensor{24.89f, 18.66f};
constexpr float kOverviewFocalLength = 25.56453f;
constexpr float kOverviewFarClip = 1000;
constexpr float kViewMoveSeconds = 0.5f;
// Both camera moves of the view carry this label, so a cancel can stop the opening one.
constexpr const char* kViewMove = "UpgradeViewMove";

void Show(GameObject* go, bool isShown)
{
    if (go) go->SetActive(isShown);
}

TapPanel* Hud(GameObject* tapPanel)
{
    return tapPanel ? tapPanel->GetComponent<TapPanel>() : nullptr;
}
} // namespace

void GameManager::BtnOnClickUpgradeScene()
{
    // The view exists only while the level waits for its first tap.
    engine::Camera* cam = engine::Camera::main();
    if (gp != GamePhase::StartOpenMould || isUpgradeViewOpen || !cam) return;
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
    camPos = cam->transform()->position();
    camRotate = cam->transform()->eulerAngles();
    camRotation = cam->transform()->rotation();
    camSensorSize = cam->sensorSize;
    camFocalLength = cam->focalLength;
    camFarClipPlane = cam->farClipPlane;
    isUpgradeViewOpen = true;
    IsShowTapPanelItems(false);
    gp = GamePhase::Prepare;
    MoveUpgradeViewCamera(kOverviewPosition, engine::Quaternion::Euler(kOverviewRotation), kOverviewSensor,
                          kOverviewFocalLength, kOverviewFarClip,
                          [this]
                          {
                              if (TapPanel* hud = Hud(tapPanel))
                              {
                                  Show(hud->UpgradeCotrol, true);
                                  hud->StartUpgradeScene();
                              }
                          });
}

void GameManager::BtnOnClickUpgradeCancel()
{
    if (!isUpgradeViewOpen) return;
    isUpgradeViewOpen = false;
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
    if (TapPanel* hud = Hud(tapPanel))
    {
        hud->InitActiveTips();
        Show(hud->UpgradeCotrol, false);
        Show(hud->CancelBtn, false);
        hud->DestroyDisableUpgradeBtn();
    }
    // Pressed during the opening move, the cancel stops it: its end would show the price button over the
    // level. The way back starts from wherever the camera is.
    engine::Tween::Kill(kViewMove);
    MoveUpgradeViewCamera(camPos, camRotation, camSensorSize, camFocalLength, camFarClipPlane,
                          [this]
                          {
                              IsShowTapPanelItems(true);
                              gp = GamePhase::StartOpenMould;
                          });
}

void GameManager::MoveUpgradeViewCamera(engine::Vector3 position, engine::Quaternion rotation,
                                        engine::Vector2 sensorSize, float focalLength, float farClipPlane,
                                        std::function<void()> onArrived)
{
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    if (upgradeLensRoutine) StopRoutine(upgradeLensRoutine);
    upgradeLensRoutine =
        StartRoutine(ChangeCameraValues(sensorSize, focalLength, farClipPlane, kViewMoveSeconds));
    engine::Transform* t = cam->transform();
    engine::Tween::RotateQuaternion(t, rotation, kViewMoveSeconds).SetId(kViewMove);
    engine::Tween::Move(t, position, kViewMoveSeconds)
        .SetId(kViewMove)
        .OnComplete(
            [t, position, rotation, onArrived = std::move(onArrived)]
            {
                // The pose is the saved one to the last bit, whatever the eases did on the way.
                t->SetPosition(position);
                t->SetRotation(rotation);
                if (onArrived) onArrived();
            });
}

engine::Routine GameManager::ChangeCameraValues(engine::Vector2 sensorSize, float focalLength,
                                                float farClipPlane, float time)
{
    engine::Camera* cam = engine::Camera::main();
    if (!cam) co_return;
    engine::Vector2 sensorStep = sensorSize - cam->sensorSize;
    float focalStep = focalLength - cam->focalLength;
    float farStep = farClipPlane - cam->farClipPlane;
    float elapsed = 0;
    while (elapsed < time)
    {
        float dt = engine::Time::deltaTime;
        elapsed += dt;
        float k = dt / time;
        cam->sensorSize = cam->sensorSize + sensorStep * k;
        cam->focalLength += focalStep * k;
        cam->farClipPlane += farStep * k;
        co_await engine::WaitForEndOfFrame{};
    }
    cam->sensorSize = sensorSize;
    cam->focalLength = focalLength;
    cam->farClipPlane = farClipPlane;
}

void GameManager::IsShowTapPanelItems(bool status)
{
    if (TapPanel* hud = Hud(tapPanel))
    {
        Show(hud->resetBtn ? hud->resetBtn->gameObject() : nullptr, status);
        for (GameObject* go :
             {hud->SettingBtn, hud->Level, hud->HoldToOpen, hud->GoUpgradeBtn, hud->ShopButton})
            Show(go, status);
        Show(hud->CancelBtn, !status);
    }
    if (Guests* g = guests ? guests->GetComponent<Guests>() : nullptr; g && g->GuestTargerIcon)
        g->GuestTargerIcon->gameObject()->SetActive(status);
}
