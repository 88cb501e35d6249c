/*
 * Plays the game's sound through four audio sources on one object: a looping effect, a single
 * effect and two ambience tracks. Deserialize loads the clips, Awake settles which manager is the
 * live one, and Start sets the ambience going. TakeSources runs before a source is touched, so a
 * play or stop call works even ahead of Start. What gets started is appended through Record to a
 * process-wide list that the "sounds" dump prints as JSON. The G::AUDIO preference is read anew at
 * each use, so a change takes hold with the next sound.
 */
#include "audio/AudioManager.h"

#include "data/G.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "sdk/SDKManager.h"

#include <nlohmann/json.hpp>

using engine::AudioClip;
using engine::PreferenceStore;

REGISTER_COMPONENT(AudioManager)

namespace
{
// The list is a function-local static, built on first call, so it is ready for any caller whatever
// order static initialisation takes.
std::vector<AudioManager::Played>& PlayedList()
{
    static std::vector<AudioManager::Played> played;
    return played;
}

// Initialising this constant is what registers the dump; the value itself goes unread, hence
// maybe_unused. The lambda holds no snapshot and walks the list as it stands when called.
[[maybe_unused]] const bool dumped =
    engine::Dump::Register("sounds",
                           []
                           {
                               nlohmann::json out = nlohmann::json::array();
                               for (auto& p : PlayedList())
                                   out.push_back({{"clip", p.clip}, {"source", p.source}});
                               return out;
                           });

// A preference that was never stored reads as 1, so sound starts out on.
bool AudioOn()
{
    return PreferenceStore::GetInt(G::AUDIO, 1) != 0;
}
} // namespace

const std::vector<AudioManager::Played>& AudioManager::PlayedClips()
{
    return PlayedList();
}
void AudioManager::ClearPlayed()
{
    PlayedList().clear();
}

void AudioManager::Record(const Clip& clip, const char* source)
{
    // A clip field left null leaves no entry, so callers need no test of their own before
    // recording.
    if (!clip) return;
    // Clips are named by their resource path; the record keeps the clip's own name.
    size_t slash = clip->name.rfind('/');
    // "Audio/bgm" is kept as "bgm"; a name without a slash is kept whole.
    PlayedList().push_back({slash == std::string::npos ? clip->name : clip->name.substr(slash + 1), source});
}

// Absent or empty keys leave their clip null, which PlaySfx and GroupClips later pass over.
void AudioManager::Deserialize(engine::ComponentReader& r)
{
    // Each clip field names a clip resource ("Audio/bgm").
    auto clip = [&](const char* key, Clip& out)
    {
        std::string path;
        if (r.Read(key, path) && !path.empty()) out = engine::Resources::Load<AudioClip>(path);
    };
    // Pairs a data key with the member it fills, so one loop loads them all. A new clip needs a
    // member in the header and a row here.
    struct Field
    {
        const char* key;
        Clip* clip;
    };
    const Field fields[] = {
        {"bgm", &bgm},
        {"closeBox", &closeBox},
        {"freezing1", &freezing1},
        {"freezing2", &freezing2},
        {"freezing3", &freezing3},
        {"shakeNut", &shakeNut},
        {"shakeMDou", &shakeMDou},
        {"shakeCaoMei", &shakeCaoMei},
        {"squeeze1", &squeeze1},
        {"squeeze2", &squeeze2},
        {"squeeze3", &squeeze3},
        {"squeeze4", &squeeze4},
        {"squeeze5", &squeeze5},
        {"steam1", &steam1},
        {"steam2", &steam2},
        {"zhanjiang", &zhanjiang},
        {"gentleWaveClip", &gentleWaveClip},
        {"amibienceClip", &amibienceClip},
        {"buttonClick", &buttonClick},
        {"victory", &victory},
        {"showModel", &showModel},
        {"mouldShake", &mouldShake},
        {"perfectUISfx", &perfectUISfx},
        {"eat_popsicle", &eat_popsicle},
        {"eat_taiyaki", &eat_taiyaki},
        {"upgrade", &upgrade},
        {"perfect", &perfect},
        {"cutSnapperBakeSfx", &cutSnapperBakeSfx},
        {"flyCoinSfx", &flyCoinSfx},
        {"stir", &stir},
        {"smallFire1", &smallFire1},
        {"smallFire2", &smallFire2},
        {"openFire", &openFire},
    };
    for (const Field& f : fields)
        clip(f.key, *f.clip);
    // Entries that fail to load are dropped, because PlayLuckAudio asks each clip for its length.
    // The list order is the playing order.
    std::vector<std::string> luck;
    if (r.Read("luckAudios", luck))
        for (const std::string& p : luck)
            if (auto c = engine::Resources::Load<AudioClip>(p)) luckAudios.push_back(c);
}

void AudioManager::Awake()
{
    // A reloaded scene brings its own copy; the first manager stays.
    if (instance && instance != this)
    {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    instance = this;
    // Advertisements silence the game through this manager while it lives.
    SDKManager::stopAudio = [](bool stop)
    {
        // The hook looks at instance when it is called instead of capturing this, so it never
        // holds on to a destroyed manager.
        if (instance) instance->StopAudio(stop);
    };
}

void AudioManager::OnDestroy()
{
    // A copy turned away by Awake also ends up here; without this test it would clear the pointer
    // and the hook of the manager that stays.
    if (instance != this) return;
    instance = nullptr;
    SDKManager::stopAudio = nullptr;
}

// Finds the sources once and gives them their roles by component order: 0 loop, 1 single effect, 2
// and 3 ambience. The order of the components on the object therefore matters.
void AudioManager::TakeSources()
{
    if (takenSources_) return;
    takenSources_ = true;
    ass = gameObject()->GetComponents<engine::AudioSource>();
    if (ass.size() < 4)
    {
        engine::Log::Error("AudioManager needs four audio sources on " + gameObject()->name + ", has " +
                           std::to_string(ass.size()));
        // With two sources present, two more are added, so the indices 0 to 3 below are valid.
        while (ass.size() < 4)
            ass.push_back(gameObject()->AddComponent<engine::AudioSource>());
    }
    for (auto* s : ass)
        s->playOnAwake = false;
    srcLoopSfx = ass[0];
    srcSfx = ass[1];
    gentleWave = ass[2];
    amibience = ass[3];
    srcLoopSfx->loop = true;
    gentleWave->loop = true;
    amibience->loop = true;
}

void AudioManager::Start()
{
    if (instance != this) return;
    TakeSources();
    gentleWave->clip = gentleWaveClip;
    gentleWave->SetVolume(0.5f);
    amibience->clip = amibienceClip;
    amibience->SetVolume(0.5f);
    gentleWave->Play();
    Record(gentleWaveClip, "ambience1");
    amibience->Play();
    Record(amibienceClip, "ambience2");
    // This sets the volumes that last: the 0.5 above gives way to 0.1 and 0.8 with sound on, or to
    // 0 with it off. With sound on it also starts bgm.
    StopAudio(PreferenceStore::GetInt(G::AUDIO, 1) != 1);
    engine::GameObject::KeepAcrossLoads(gameObject());
}

// Restoring does not resume whatever the loop source held before; it puts bgm back at volume 0.5.
void AudioManager::StopAudio(bool enabled)
{
    TakeSources();
    if (enabled)
    {
        gentleWave->SetVolume(0.0f);
        amibience->SetVolume(0.0f);
        srcLoopSfx->Pause();
        gentleWave->Pause();
        amibience->Pause();
    }
    else
    {
        gentleWave->SetVolume(0.1f);
        amibience->SetVolume(0.8f);
        gentleWave->Play();
        Record(gentleWave->clip, "ambience1");
        amibience->Play();
        Record(amibience->clip, "ambience2");
        PlayLoopSfx(bgm, 0.5f);
    }
}

void AudioManager::PlaySfx(const Clip& clip, float delay, float volume)
{
    if (!AudioOn()) return;
    TakeSources();
    if (!clip) return;
    srcSfx->clip = clip;
    srcSfx->SetVolume(volume);
    // PlayDelayed is given no clip and works from the one assigned above, while PlayOneShot is
    // handed its clip directly.
    if (delay > 0.0f)
        srcSfx->PlayDelayed(delay);
    else
        srcSfx->PlayOneShot(clip);
    Record(clip, "sfx");
}

// Null members are left out, so a random pick cannot land on a clip that was never loaded.
std::vector<AudioManager::Clip> AudioManager::GroupClips(AudioEffectGroup group) const
{
    std::vector<Clip> all;
    switch (group)
    {
    case AudioEffectGroup::Freezing:
        all = {freezing1, freezing2, freezing3};
        break;
    case AudioEffectGroup::Squeeze:
        all = {squeeze1, squeeze2, squeeze3, squeeze4, squeeze5};
        break;
    case AudioEffectGroup::Steam:
        all = {steam1, steam2};
        break;
    }
    std::vector<Clip> present;
    for (auto& c : all)
        if (c) present.push_back(c);
    return present;
}

void AudioManager::PlaySfx(AudioEffectGroup group, float delay, float volue)
{
    // The empty case must leave early, since there would be nothing to index. With three clips the
    // index has to be 0, 1 or 2, so the draw relies on Range leaving out its upper bound.
    std::vector<Clip> clips = GroupClips(group);
    if (clips.empty())
    {
        engine::Log::Info("当前类型没有音频文件，请检查");
        return;
    }
    PlaySfx(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))], delay,
            volue);
}

// With sound off the clip is still started and then paused, which leaves clip and volume in place
// on the source.
void AudioManager::PlayLoopSfx(const Clip& clip, float volume)
{
    TakeSources();
    srcLoopSfx->clip = clip;
    srcLoopSfx->SetVolume(volume);
    srcLoopSfx->Play();
    Record(clip, "loop");
    if (!AudioOn()) srcLoopSfx->Pause();
}

void AudioManager::StopLoopSfx(const Clip& clip)
{
    TakeSources();
    srcLoopSfx->clip = clip;
    srcLoopSfx->Stop();
}

void AudioManager::PauseLoopSfx()
{
    TakeSources();
    srcLoopSfx->Pause();
}

void AudioManager::StopSfx(const Clip& clip)
{
    TakeSources();
    srcSfx->clip = clip;
    srcSfx->Stop();
}

void AudioManager::PlayLoopSfx_gentleWave(const Clip& clip, const Clip& clip2, float volume)
{
    TakeSources();
    gentleWave->clip = clip;
    gentleWave->SetVolume(volume);
    gentleWave->Play();
    Record(clip, "ambience1");
    amibience->clip = clip2;
    amibience->SetVolume(volume);
    amibience->Play();
    Record(clip2, "ambience2");
    if (!AudioOn())
    {
        gentleWave->Pause();
        amibience->Pause();
    }
}

void AudioManager::ButtonClickAudio()
{
    PlaySfx(buttonClick, 0.0f, 1.0f);
}

// Loops over a copy of luckAudios because the routine is suspended between clips, and a change to
// the member meanwhile would invalidate the iteration.
engine::Routine AudioManager::PlayLuckAudio()
{
    TakeSources();
    // The spin's ticks play whatever the sound switch says.
    for (const Clip& c : std::vector<Clip>(luckAudios))
    {
        srcSfx->clip = c;
        srcSfx->PlayOneShot(c);
        Record(c, "sfx");
        // Waits out the clip's length, so the next one starts when this one has ended.
        co_await engine::WaitForSeconds{c->length()};
    }
}

// Returns the clip it found even if PlaySfx declined to play it because sound is off. Null means
// no source had both that object name and a clip.
AudioManager::Clip AudioManager::PlaySfxByName(const std::string& name, float volume)
{
    TakeSources();
    for (engine::AudioSource* s : ass)
        if (s->gameObject()->name == name && s->clip)
        {
            PlaySfx(s->clip, 0.0f, volume);
            return s->clip;
        }
    return nullptr;
}
