/*
 * Runs an AudioManager inside a real Engine with a recording backend and judges it by the recorded
 * events, the state of its sources and the static list of played clips. SetUp installs the
 * recorder, but a test calls CreateManager itself, so that it can store preferences before the
 * manager starts. Time passes when a test calls engine.Step, which drives both Start and the
 * routines.
 */
#include "audio/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Encodes a constant signal as 8000 Hz mono WAV and decodes it again, so 0.2 seconds become 1600
// samples. The name is set afterwards because Count finds events by clip name.
std::shared_ptr<AudioClip> MakeClip(const std::string& name, float seconds)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 8000), 100);
    std::string error;
    auto clip = AudioClip::FromWav(AudioClip::EncodeWav(samples, 8000, 1), error);
    clip->name = name;
    return clip;
}

class AudioManagerTest : public testing::Test
{
protected:
    Engine engine;
    RecordingAudioBackend* recorder = nullptr;
    AudioManager* audio = nullptr;

    void SetUp() override
    {
        PreferenceStore::OpenInMemory();
        // The played list is static and would otherwise carry entries over from an earlier test.
        AudioManager::ClearPlayed();
        recorder = AudioSystem::Install(engine, true)->recorder();
    }
    void TearDown() override { PreferenceStore::Close(); }

    void CreateManager()
    {
        GameObject* go = GameObject::Create("SoundManager");
        // The four sources must be on the object before the manager is added, as its channels
        // srcLoopSfx, srcSfx, gentleWave and amibience play through them.
        for (int i = 0; i < 4; ++i)
            go->AddComponent<AudioSource>();
        audio = go->AddComponent<AudioManager>();
        audio->bgm = MakeClip("bgm", 5);
        audio->gentleWaveClip = MakeClip("wave", 5);
        audio->amibienceClip = MakeClip("ambience", 5);
        audio->buttonClick = MakeClip("click", 0.2f);
        audio->victory = MakeClip("victory", 1);
        audio->luckAudios = {MakeClip("tick1", 0.1f), MakeClip("tick2", 0.1f)};
        engine.Step(1.0f / 30); // Start
    }
    // Counts over the whole recording since SetUp, not just since the last step.
    int Count(const std::string& action, const std::string& clip)
    {
        const auto& ev = recorder->events();
        return static_cast<int>(std::count_if(
            ev.begin(), ev.end(), [&](const AudioEvent& e) { return e.action == action && e.clip == clip; }));
    }
};
} // namespace

TEST_F(AudioManagerTest, SilencedAudioPlaysNoEffectsAndPausesTheChannelsButNotTheSpin)
{
    // Stored before the manager exists, so that it starts up already silenced.
    PreferenceStore::SetInt("Audio", 0);
    CreateManager();
    EXPECT_EQ(AudioManager::instance, audio);
    audio->ButtonClickAudio();
    EXPECT_EQ(Count("play", "click"), 0);
    EXPECT_FALSE(audio->srcLoopSfx->isPlaying());
    EXPECT_FALSE(audio->gentleWave->isPlaying());
    EXPECT_FALSE(audio->amibience->isPlaying());

    audio->PlayLoopSfx(audio->victory, 1.0f);
    EXPECT_FALSE(audio->srcLoopSfx->isPlaying()) << "paused right after it starts";
    audio->PlayLoopSfx_gentleWave(audio->gentleWaveClip, audio->amibienceClip, 0.5f);
    EXPECT_FALSE(audio->gentleWave->isPlaying());
    EXPECT_FALSE(audio->amibience->isPlaying());

    // Ten frames are a third of a second, long enough for both ticks. They are heard once each
    // although the preference is 0, unlike the click above.
    audio->StartRoutine(audio->PlayLuckAudio());
    for (int i = 0; i < 10; ++i)
        engine.Step(1.0f / 30);
    EXPECT_EQ(Count("play", "tick1"), 1);
    EXPECT_EQ(Count("play", "tick2"), 1);
}

TEST_F(AudioManagerTest, OneShotsInOneFrameOverlapAndStopSfxStopsThemAll)
{
    CreateManager();
    EXPECT_TRUE(audio->gentleWave->isPlaying());
    EXPECT_TRUE(audio->srcLoopSfx->isPlaying()) << "restored audio starts the music";
    audio->PlaySfx(audio->buttonClick, 0, 1);
    audio->PlaySfx(audio->victory, 0, 1);
    EXPECT_EQ(Count("play", "click"), 1);
    EXPECT_EQ(Count("play", "victory"), 1);
    EXPECT_TRUE(audio->srcSfx->isPlaying());
    // Both one-shots run on srcSfx, so stopping by the victory clip ends the click as well.
    audio->StopSfx(audio->victory);
    EXPECT_FALSE(audio->srcSfx->isPlaying());
    EXPECT_EQ(Count("stop", "click"), 1);
    EXPECT_EQ(Count("stop", "victory"), 1);
}

TEST_F(AudioManagerTest, SecondManagerDestroysItselfAndTheFirstRecordsItsSources)
{
    CreateManager();
    GameObject* copy = GameObject::Create("SoundManagerCopy");
    for (int i = 0; i < 4; ++i)
        copy->AddComponent<AudioSource>();
    copy->AddComponent<AudioManager>();
    // The copy needs a frame before it is gone from the lookup by name.
    engine.Step(1.0f / 30);
    EXPECT_EQ(AudioManager::instance, audio);
    EXPECT_EQ(GameObject::Find("SoundManagerCopy"), nullptr);
    audio->PlaySfx(AudioEffectGroup::Steam, 0, 1); // no steam clips: logged, nothing plays
    const auto& played = AudioManager::PlayedClips();
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "wave");
    EXPECT_EQ(played[0].source, "ambience1");
    EXPECT_EQ(played[1].source, "ambience2");
    // The music is still the last entry, so neither the copy nor the empty Steam group added
    // anything to the list.
    EXPECT_EQ(played.back().clip, "bgm");
    EXPECT_EQ(played.back().source, "loop");
}
