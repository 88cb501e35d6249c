/*
 * Drives the native SDK from the engine's frame. Updates wait for KeloSDKManager's start-up flag,
 * while pause changes go straight through.
 */
#include "sdk/KeloSDKMonoBehavior.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/libNativeKeloSDK.h"

REGISTER_COMPONENT(KeloSDKMonoBehavior)

void KeloSDKMonoBehavior::Update()
{
    if (KeloSDKManager::IsInited()) libNativeKeloSDK::Update(engine::Time::deltaTime);
}

void KeloSDKMonoBehavior::OnApplicationPause(bool paused)
{
    libNativeKeloSDK::OnApplicationPause(paused);
}
