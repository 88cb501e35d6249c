#pragma once

#include "data/G.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/ads/DesktopAdSdk.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/AdsManager.h"
#include "sdk/KeloSDKLibrary.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SentReports.h"
#include "sdk/libNativeKeloSDK.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdktest
{
inline std::filesystem::path StandInFolder()
{
    return std::filesystem::path(SWEET_BINARY_DIR) / "app";
}

/// A fresh engine, preference store, game data and ad stand-in for each case, with the audio and notice
/// hooks recorded.
class SdkFixture : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::PreferenceStore::OpenInMemory();
        engine::Input::Reset();
        engine::DesktopAdSdk::Instance().Reset();
        engine::DesktopAdSdk::defaultReady = true;
        engine::DesktopAdSdk::defaultReward = true;
        SDKManager::Reset();
        AdsManager::ResetListeners();
        KeloSDKManager::Reset();
        libNativeKeloSDK::Reset();
        KeloSDKLibrary::SetFolder(StandInFolder());
        SentReports::Clear();
        G::dc.gd = std::make_shared<GameData>();
        ads().masterSwitch = G::MASTER_SWITCH_ON;
        SDKManager::stopAudio = [this](bool stop) { audio.push_back(stop); };
        SDKManager::showNotice = [this](const std::string& text, float seconds)
        { notices.emplace_back(text, seconds); };
        engineInstance = std::make_unique<engine::Engine>();
    }

    void TearDown() override
    {
        engineInstance.reset();
        SDKManager::stopAudio = nullptr;
        SDKManager::showNotice = nullptr;
        SDKManager::Reset();
        engine::Time::timeScale = 1.0f;
        G::dc.gd.reset();
        engine::Log::SetEcho(true);
    }

    AdsConfig& ads() { return G::dc.gd->adsConfig; }
    engine::DesktopAdSdk& sdk() { return engine::DesktopAdSdk::Instance(); }

    /// One frame, with the stand-in run at its end as the engine's pump does.
    void Frame()
    {
        engineInstance->Step(kFrame);
        sdk().Tick(engine::Time::unscaledDeltaTime);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Frames until the advertisement on screen closes; returns how many it took (0 when none is up).
    int FramesUntilClosed(int limit = 1000)
    {
        int n = 0;
        while (sdk().isShowing() && n < limit)
        {
            Frame();
            ++n;
        }
        return n;
    }

    std::unique_ptr<engine::Engine> engineInstance;
    std::vector<bool> audio; // every call of the audio hook: true silences, false restores
    std::vector<std::pair<std::string, float>> notices;
};
} // namespace sdktest
