/*
 * Tests WAV decoding and the timing of AudioSource without making a sound. Clips are synthesised,
 * encoded to WAV and decoded again, so no audio assets are needed. The source tests install a
 * recording backend on a fresh engine, step it at 30 frames a second, and compare isPlaying and
 * the recorded events with what the clip lengths call for.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Makes a mono clip of the given length: 0.5 s at 22050 Hz is 11025 samples. A function that
// returns a value cannot use ASSERT, so a failed decode is reported and null is returned.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds, int rate = 22050)
{
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * static_cast<float>(rate)), 1000);
    std::string error;
    auto c = AudioClip::FromWav(AudioClip::EncodeWav(pcm, rate, 1), error);
    EXPECT_NE(c, nullptr) << error;
    if (c) c->name = name;
    return c;
}
} // namespace

TEST(AudioClip, ReadsTheFormatAndLengthOfAWav)
{
    // Samples of both channels lie in one buffer, so a second takes 44100 * 2 of them. A length
    // that ignored the channel count would come out as 2 s.
    std::vector<int16_t> stereo(44100 * 2, 0); // one second of two channels
    std::string error;
    auto c = AudioClip::FromWav(AudioClip::EncodeWav(stereo, 44100, 2), error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->channels, 2);
    EXPECT_EQ(c->frequency, 44100);
    EXPECT_EQ(c->bitsPerSample, 16);
    EXPECT_NEAR(c->length(), 1.0f, 1e-4);
}

struct BadWav
{
    const char* name;
    std::vector<uint8_t> bytes;
};

class AudioClipBad : public ::testing::TestWithParam<BadWav>
{
};

TEST_P(AudioClipBad, IsRefusedWithAReason)
{
    std::string error;
    EXPECT_EQ(AudioClip::FromWav(GetParam().bytes, error), nullptr);
    EXPECT_FALSE(error.empty());
}

static std::vector<uint8_t> Truncated()
{
    auto b = AudioClip::EncodeWav(std::vector<int16_t>(100, 0), 22050, 1);
    // 100 samples of 16 bits need 200 bytes, so 50 bytes cannot hold them.
    b.resize(50); // the data chunk claims more than there is
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AudioClipBad,
    ::testing::Values(BadWav{"empty", {}},
                      BadWav{"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
                      BadWav{"truncated", Truncated()}),
    [](const auto& info) { return std::string(info.param.name); });

class AudioSourceTest : public ::testing::Test
{
protected:
    std::unique_ptr<Engine> engine;
    RecordingAudioBackend* rec = nullptr;
    AudioSource* src = nullptr;

    void SetUp() override
    {
        Log::SetEcho(false);
        engine = std::make_unique<Engine>();
        // The system is installed before the source is added. rec and src are plain pointers that
        // the fixture does not delete.
        rec = AudioSystem::Install(*engine, true)->recorder();
        GameObject* go = GameObject::Create("Sound");
        src = go->AddComponent<AudioSource>();
    }
    void TearDown() override { engine.reset(); }
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when, say, 0.3 *
        // 30 comes out just below 9.
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i)
            engine->Step(1.0f / 30);
    }
};

TEST_F(AudioSourceTest, PlayRecordsTheClipAndItEndsAfterItsLength)
{
    ASSERT_NE(rec, nullptr);
    src->clip = Clip("Audio/click", 0.5f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(rec->PlayedClips(), std::vector<std::string>{"Audio/click"});
    Run(0.3f);
    EXPECT_TRUE(src->isPlaying());
    // 0.7 s in total, past the clip's 0.5 s.
    Run(0.4f);
    EXPECT_FALSE(src->isPlaying());
    src->loop = true;
    src->Play();
    // Four times the clip's length, so a source that ended after one pass would be caught.
    Run(2.0f);
    EXPECT_TRUE(src->isPlaying()) << "a looping clip does not end";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll)
{
    auto a = Clip("Audio/squeeze1", 1.0f), b = Clip("Audio/squeeze2", 1.0f);
    src->PlayOneShot(a);
    src->PlayOneShot(b);
    ASSERT_EQ(rec->events().size(), 2u);
    EXPECT_NE(rec->events()[0].channel, rec->events()[1].channel) << "each one-shot gets its own channel";
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    int stops = 0;
    for (const AudioEvent& e : rec->events())
        stops += e.action == "stop";
    EXPECT_EQ(stops, 2);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndUnPauseGoesOn)
{
    src->clip = Clip("Audio/bgm", 0.5f);
    src->loop = false;
    src->Play();
    Run(0.2f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    Run(1.0f); // time paused does not count
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    // 0.2 s before the pause and 0.2 s after make 0.4 s of the 0.5 s clip, so it still plays; the
    // next 0.3 s take it past the end.
    Run(0.2f);
    EXPECT_TRUE(src->isPlaying());
    Run(0.3f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayAndDisablingTheSource)
{
    src->clip = Clip("Audio/coin", 2.0f);
    src->PlayDelayed(0.5f);
    Run(0.3f);
    // A source waiting out its delay does not count as playing.
    EXPECT_FALSE(src->isPlaying());
    Run(0.3f);
    EXPECT_TRUE(src->isPlaying());
    // The clip lasts 2 s and has barely begun, so the silence comes from the disabling, not from
    // its end.
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying()) << "a disabled source falls silent";
    src->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled)
{
    GameObject* go = GameObject::Create("Ambience");
    // Deactivated before the component is added, so that the clip and loop flag can be set before
    // the source is first enabled. Nothing here calls Play.
    go->SetActive(false);
    auto* amb = go->AddComponent<AudioSource>();
    amb->clip = Clip("Audio/wave", 1.0f);
    amb->loop = true;
    EXPECT_TRUE(rec->PlayedClips().empty());
    go->SetActive(true);
    EXPECT_EQ(rec->PlayedClips(), std::vector<std::string>{"Audio/wave"});
    EXPECT_TRUE(rec->events().back().loop);
}
