/*
 * Synthesises a sound from JSON voices and writes it as 16-bit mono WAV. GenerateSound checks the
 * settings, allocates one float mix for the whole duration and lets AddVoice add each repeat of
 * each voice into it. Scaling to the requested peak waits until all voices are in, because the
 * gain depends on the finished mix. A faulty voice is reported and left out while the others still
 * sound.
 */
#include "SoundGen.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>

namespace assetgen
{
namespace
{
float Num(const nlohmann::json& o, const char* key, float fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

void AddVoice(std::vector<float>& mix, int rate, const nlohmann::json& v, float startAt, Context& ctx,
              const std::string& entry, uint32_t seed)
{
    std::string wave = v.value("wave", std::string("sine"));
    float f0 = 440, f1 = 440;
    if (auto it = v.find("freq"); it != v.end())
    {
        float f[2];
        if (!ReadVec2(*it, f)) return ctx.Error(entry, "freq should be a number or [from, to]");
        f0 = f[0];
        f1 = f[1];
    }
    float start = startAt + Num(v, "start", 0.0f);
    float total = static_cast<float>(mix.size()) / static_cast<float>(rate);
    // Without a length the voice runs to the end of the sound. A start of 0.1 in a 0.3 second
    // sound gives 0.2, and later repeats get shorter ones.
    float length = Num(v, "length", total - start);
    float volume = Num(v, "volume", 1.0f), attack = Num(v, "attack", 0.005f),
          release = Num(v, "release", 0.03f);
    float decay = Num(v, "decay", 0.0f), lowpass = Num(v, "lowpass", 0.0f);
    float vibRate = 0, vibDepth = 0;
    if (auto it = v.find("vibrato"); it != v.end() && it->is_object())
    {
        vibRate = Num(*it, "rate", 6.0f);
        vibDepth = Num(*it, "depth", 0.02f);
    }
    bool known = wave == "sine" || wave == "square" || wave == "saw" || wave == "triangle" || wave == "noise";
    if (!known) return ctx.Error(entry, "unknown wave \"" + wave + "\"");
    uint32_t s = seed;
    // Phase counts cycles in double precision, because the rounding error of float would build up
    // over as many as 2.88 million samples.
    double phase = 0;
    float filtered = 0;
    // Coefficient of a one-pole filter: 2000 Hz at a rate of 22050 gives about 0.43. Without a
    // lowpass it is 1, which passes samples through unchanged.
    float alpha =
        lowpass > 0 ? 1.0f - std::exp(-2.0f * engine::Maths::PI * lowpass / static_cast<float>(rate)) : 1.0f;
    // A negative start moves the voice to the beginning of the mix; its opening is not cut off.
    int first = std::max(0, static_cast<int>(start * static_cast<float>(rate)));
    int count = std::max(0, static_cast<int>(length * static_cast<float>(rate)));
    for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); ++i)
    {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float u = length > 0 ? t / length : 0;
        // Halfway through a sweep from 440 to 880 this gives about 622 Hz, not 660. The floors of
        // 1 keep the ratio finite when an end is 0.
        float freq = f0 * std::pow(std::max(f1, 1.0f) / std::max(f0, 1.0f), u); // sweeps sound even in pitch
        if (vibRate > 0) freq *= 1.0f + vibDepth * std::sin(2 * engine::Maths::PI * vibRate * t);
        // Adding up small steps keeps the wave continuous while the frequency changes; computing
        // freq * t directly would make the phase jump.
        phase += freq / static_cast<double>(rate);
        float p = static_cast<float>(phase - std::floor(phase));
        float sample = 0;
        if (wave == "sine")
            sample = std::sin(2 * engine::Maths::PI * p);
        else if (wave == "square")
            sample = p < 0.5f ? 1.0f : -1.0f;
        else if (wave == "saw")
            sample = 2 * p - 1;
        else if (wave == "triangle")
            sample = 4 * std::fabs(p - 0.5f) - 1;
        else
        {
            // One random step per sample, so freq has no effect on noise. The top 24 bits fit a
            // float exactly and map to -1 up to just below 1.
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            sample = static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
        }
        filtered += (sample - filtered) * alpha;
        // Attack and release share the lower of their two ramps, so they may overlap in a short
        // voice. With length 0.1 and release 0.05, the level at 0.08 seconds is 0.4. Decay then
        // multiplies the result.
        float env = 1;
        if (attack > 0 && t < attack) env = t / attack;
        if (release > 0 && t > length - release) env = std::min(env, std::max(0.0f, (length - t) / release));
        if (decay > 0) env *= std::exp(-decay * t);
        mix[static_cast<size_t>(first + i)] += filtered * env * volume;
    }
}
} // namespace

void GenerateSound(const nlohmann::json& d, Context& ctx)
{
    std::string path = d.value("path", std::string());
    std::string entry = "sound " + (path.empty() ? std::string("(no path)") : path);
    if (!ctx.CheckPath(entry, path)) return;
    float duration = Num(d, "duration", 0.3f);
    int rate = static_cast<int>(Num(d, "sampleRate", 22050));
    // Checked before the mix is allocated, which bounds it at 60 * 48000 samples.
    if (duration <= 0 || duration > 60)
        return ctx.Error(entry, "duration must be above 0 and at most 60 seconds");
    if (rate < 8000 || rate > 48000) return ctx.Error(entry, "sampleRate must be 8000 to 48000");
    std::vector<float> mix(static_cast<size_t>(duration * static_cast<float>(rate)), 0.0f);
    uint32_t seed = Hash(path);
    auto voices = d.find("voices");
    if (voices == d.end() || !voices->is_array() || voices->empty())
        return ctx.Error(entry, "a sound needs a list of voices");
    for (const auto& v : *voices)
    {
        if (!v.is_object())
        {
            ctx.Error(entry, "each voice is an object");
            continue;
        }
        int repeats = 1;
        float interval = 0;
        if (auto r = v.find("repeat"); r != v.end() && r->is_object())
        {
            repeats = std::clamp(static_cast<int>(Num(*r, "count", 1)), 1, 64);
            interval = Num(*r, "interval", 0.1f);
        }
        // The seed advances on each call, so repeated noise hits differ from one another yet come
        // out the same on the next run.
        for (int k = 0; k < repeats; ++k)
            AddVoice(mix, rate, v, interval * static_cast<float>(k), ctx, entry, seed += 0x9E3779B9u);
    }
    float peak = 0;
    for (float m : mix)
        peak = std::max(peak, std::fabs(m));
    // Voice volumes matter relative to one another, since the peak is rescaled here: a peak of 2.5
    // at volume 0.8 gives gain 0.32. A silent mix gets gain 0 instead of a division by zero.
    float gain = peak > 0 ? Num(d, "volume", 0.8f) / peak : 0.0f;
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        pcm[i] =
            static_cast<int16_t>(std::lround(engine::Maths::Clamp(mix[i] * gain, -1.0f, 1.0f) * 32767.0f));
    ctx.Write(path + ".wav", engine::AudioClip::EncodeWav(pcm, rate, 1));
}
} // namespace assetgen
