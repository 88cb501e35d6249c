/*
 * Boots the game in one pass: a static initializer registers a scene builder, the builder attaches
 * this component, and Start does the book-keeping and then requests the next scene. What must
 * survive a restart is kept in preferences, where a saved flag, key or language code stops a
 * once-only step from repeating. Both login marks draw on one cached moment, so whichever runs
 * first fixes the time for the other.
 */
#include "level/Prepare.h"

#include "data/G.h"
#include "data/L.h"
#include "data/SavedProgress.h"
#include "data/Scenes.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/SDKManager.h"

using engine::PreferenceStore;

void Prepare::Start()
{
    if (SavedProgress::GetInt(G::IS_OLDOR_ONE, 0) == 0)
    {
        // First start on this install; the report goes out before the publisher SDK is started below.
        engine::Log::Info("打点加载资源");
        KeloSDKManager::Instance().ReportData("newbie_guide", EventMap{{"stepid", "101"}});
        // Set after the report call, so a start cut off before this point reports step 101 again
        // instead of losing it.
        PreferenceStore::SetInt(G::IS_OLDOR_ONE, 1);
    }
    FirstLoginMark();
    LoginMark();
    SDKManager::InitAds();
    DetectDefaultLanguage();
    KeloSDKManager::Instance().ReportData("login", EventMap{{"uuid", "0"}});
    // The runner may ask for another scene in place of the level scene.
    const std::string& next = engine::LaunchOptions::sceneOverride;
    if (engine::Engine::instance)
        engine::Engine::instance->LoadScene(next.empty() ? Scenes::INDEX_SCENE : next);
}

long long Prepare::Moment()
{
    // The optional itself marks whether the clock was read, so even a moment of 0 is kept and not
    // read again.
    if (!moment_) moment_ = SavedProgress::NowDateTime();
    return *moment_;
}

void Prepare::FirstLoginMark()
{
    if (!PreferenceStore::HasKey(G::FIRST_LOGIN_TIME))
        PreferenceStore::SetString(G::FIRST_LOGIN_TIME, SavedProgress::DateTimeText(Moment()));
}

void Prepare::LoginMark()
{
    PreferenceStore::SetString(G::LOGIN_TIME, SavedProgress::DateTimeText(Moment()));
}

void Prepare::DetectDefaultLanguage()
{
    // A saved code wins, so a later change of the device language does not alter it.
    if (SavedProgress::GetString(G::LANG, "").empty()) PreferenceStore::SetString(G::LANG, L::DefaultCode());
}

REGISTER_COMPONENT(Prepare)

namespace
{
// The bool exists only so that the lambda runs during static initialization.
[[maybe_unused]] const bool bootScene = []
{
    engine::Engine::RegisterBuiltinScene(Prepare::BOOT_SCENE,
                                         [](engine::Scene&)
                                         {
                                             // The sound manager comes with the first scene and stays.
                                             engine::Prefab::Instantiate("AudioPrefab/SoundManager");
                                             engine::GameObject::Create("Prepare")->AddComponent<Prepare>();
                                         });
    return true;
}();
} // namespace
