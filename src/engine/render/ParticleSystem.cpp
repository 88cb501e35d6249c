/*
 * Simulates a particle effect: each step ages and moves the live particles, drops the expired
 * ones, then spawns new ones from a rate and from timed bursts. Simulate drives this, Emit applies
 * the particle cap, and Spawn draws the starting values from the effect's own random stream.
 * PlaySelf and StopSelf set the flags and clocks that Simulate reads, and the public controls pass
 * the same command to child effects. WorldPosition, CurrentSize and CurrentColor turn a stored
 * particle into what is seen at its age.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"

#include <algorithm>
#include <cmath>

namespace engine
{
REGISTER_COMPONENT(ParticleSystem)

namespace
{
uint32_t nextSeed = 0x9E3779B9u;
constexpr int kMaxBurstCycles = 1000;

// A plain number becomes a constant, so 3 gives 3..3, and [1, 2] gives 1..2. A missing key returns
// false silently; out is written only on success, so the caller's default survives bad input.
bool ReadMinMax(const nlohmann::json& fields, const char* key, MinMax& out, const std::string& where)
{
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    float lo = 0, hi = 0;
    std::string error;
    if (it->is_number() && ReadValue(*it, lo, error))
    {
        out = MinMax(lo);
        return true;
    }
    if (it->is_array() && it->size() == 2 && ReadValue((*it)[0], lo, error) && ReadValue((*it)[1], hi, error))
    {
        out = MinMax(lo, hi);
        return true;
    }
    Log::Error("ParticleSystem on " + where + ": " + key + " should be a number or [min, max]" +
               (error.empty() ? "" : " (" + error + ")") + "; the default is used");
    return false;
}

/// A curve key [time, value] of two numbers inside the float range.
bool ReadFloatKey(const nlohmann::json& k, float& time, float& value)
{
    std::string error;
    return k.is_array() && k.size() == 2 && ReadValue(k[0], time, error) && ReadValue(k[1], value, error);
}

// Keys must be in ascending time, since the search stops at the first key at or after t. Times
// outside the keys hold the end values. With keys (0, 1) and (0.5, 3), t = 0.25 gives f = 0.5 and
// the result 2.
template <class T> T Interpolate(const std::vector<std::pair<float, T>>& keys, float t, T fallback)
{
    if (keys.empty()) return fallback;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first)
        {
            float span = keys[i].first - keys[i - 1].first;
            float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
        }
    return keys.back().second;
}
} // namespace

// Colour and alpha run on separate keys: the alpha stored in a colour key is overwritten, and
// without alpha keys the result is opaque.
Color Gradient::Evaluate(float t) const
{
    Color c = Interpolate(colorKeys, t, Color::white());
    c.a = Interpolate(alphaKeys, t, 1.0f);
    return c;
}

float Curve::Evaluate(float t) const
{
    return Interpolate(keys, t, 1.0f);
}

ParticleSystem::ParticleSystem() : rng_(nextSeed)
{
    // Every effect gets its own fixed stream, so runs repeat exactly.
    nextSeed = nextSeed * 1664525u + 1013904223u;
    // The xorshift in Random01 never leaves zero, so zero must not be handed out as a seed.
    if (nextSeed == 0) nextSeed = 1;
}

// Xorshift step, then the top 24 bits over 2^24. A float holds 24 bits exactly, so the largest
// result is 16777215/16777216 and 1 is never returned; dividing all 32 bits could round up to 1.
float ParticleSystem::Random01()
{
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

std::vector<ParticleSystem*> ParticleSystem::Tree(bool withChildren)
{
    if (!withChildren || !gameObject()) return {this};
    std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* p : Tree(withChildren))
        p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    for (ParticleSystem* p : Tree(withChildren))
        p->StopSelf(clear);
}

void ParticleSystem::Pause(bool withChildren)
{
    for (ParticleSystem* p : Tree(withChildren))
        p->isPaused_ = true;
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* p : Tree(withChildren))
        p->particles_.clear();
}

// Resuming keeps the clock, delay and emission debt as they were. An effect still playing is left
// alone, so a restart needs Stop first; particles from an earlier run survive it.
void ParticleSystem::PlaySelf()
{
    if (isPaused_)
    {
        isPaused_ = false;
        return;
    }
    if (isPlaying_) return;
    isPlaying_ = true;
    isEmitting_ = true;
    time_ = 0;
    delayLeft_ = startDelay;
    emitDebt_ = 0;
}

// Without clear the live particles finish their lives, because Simulate moves and ages them before
// it looks at isPlaying_.
void ParticleSystem::StopSelf(bool clear)
{
    isPlaying_ = false;
    isEmitting_ = false;
    isPaused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::OnEnable()
{
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update()
{
    Simulate(Time::deltaTime);
}

// Spawns until the cap is reached; the surplus is dropped, not saved for later. The play flags are
// not consulted.
void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        Spawn();
}

// Position and direction are built in the object's own space and, for world simulation,
// transformed once at birth, so later movement of the object leaves those particles behind.
void ParticleSystem::Spawn()
{
    Particle p;
    Vector3 dir{0, 0, 1};
    Vector3 pos;
    switch (shape)
    {
    case EmitterShape::Cone:
    {
        // The square root spreads points evenly over the disk: half the radius holds a quarter of
        // the area, and sqrt(0.25) = 0.5 sends a quarter of the draws there.
        float a = Random01() * 2.0f * Maths::PI, r = std::sqrt(Random01());
        Vector2 disk{std::cos(a) * r, std::sin(a) * r};
        pos = {disk.x * shapeRadius, disk.y * shapeRadius, 0};
        // Particles lean outward more the farther from the centre they start, from straight +Z up
        // to shapeAngle at the rim. The clamp stays below 90 degrees, where the tangent has no
        // finite value.
        float spread = std::tan(Maths::Clamp(shapeAngle, 0.0f, 89.0f) * Maths::Deg2Rad);
        dir = Vector3(disk.x * spread, disk.y * spread, 1).Normalized();
        break;
    }
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere:
    {
        float z = Random01() * 2.0f - 1.0f, a = Random01() * 2.0f * Maths::PI, s = std::sqrt(1 - z * z);
        dir = {s * std::cos(a), s * std::sin(a), z};
        if (shape == EmitterShape::Hemisphere) dir.z = std::fabs(dir.z);
        // The cube root fills the volume evenly: half the radius holds an eighth of it, and
        // cbrt(0.125) = 0.5.
        pos = dir * (shapeRadius * std::cbrt(Random01()));
        break;
    }
    case EmitterShape::Circle:
    {
        float a = Random01() * 2.0f * Maths::PI;
        dir = {std::cos(a), std::sin(a), 0};
        pos = dir * (shapeRadius * std::sqrt(Random01()));
        break;
    }
    case EmitterShape::Box:
        pos = {(Random01() - 0.5f) * shapeBox.x, (Random01() - 0.5f) * shapeBox.y,
               (Random01() - 0.5f) * shapeBox.z};
        break;
    case EmitterShape::Point:
        break;
    }
    float speed = Draw(startSpeed);
    if (simulationSpace == SimulationSpace::World && transform())
    {
        pos = transform()->TransformPoint(pos);
        dir = transform()->TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    // The floor keeps age / lifetime from dividing by zero in CurrentSize and CurrentColor.
    p.lifetime = std::max(0.01f, Draw(startLifetime));
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    p.color = Color::LerpUnclamped(startColor, startColor2, Random01());
    particles_.push_back(p);
}

// New particles are spawned after the move, so they keep age 0 until the next step. Expired ones
// go before emission, which frees room under maxParticles in the same step.
void ParticleSystem::Simulate(float dt)
{
    if (isPaused_ || dt <= 0) return;
    // Age and move what is alive.
    Vector3 gravity{0, -9.81f * gravityModifier, 0};
    // Local particles keep their velocity in the object's space, so world-down gravity is turned
    // into that space; otherwise a tilted object would tilt the fall.
    if (simulationSpace == SimulationSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    // Fraction of the velocity kept in this step: drag 2 at dt 0.1 keeps 0.8. Drag 20 at the same
    // dt would give -1 and reverse the motion without the clamp to 0.
    float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : particles_)
    {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!isPlaying_) return;
    if (!isEmitting_)
    {
        // A finished one-shot effect stops once its last particle is gone.
        if (particles_.empty()) isPlaying_ = false;
        return;
    }
    if (delayLeft_ > 0)
    {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Only the part of the step past the delay counts: with 0.01 left and dt 0.03, emission
        // advances by 0.02.
        dt = -delayLeft_;
    }
    float cycle = std::max(duration, 0.01f);
    float before = time_;
    // A looping clock is not wrapped, which lets the burst code number the cycles; a one-shot
    // clock stops exactly at the end of its cycle.
    float now = looping ? time_ + dt : std::min(time_ + dt, cycle);
    time_ = now;
    // Rate: whole particles as they fall due.
    emitDebt_ += rateOverTime * (now - before);
    // The fraction is carried over: at rate 10 and dt 0.016 each step adds 0.16, so the seventh
    // reaches 1.12, spawns one particle and keeps 0.12.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    // Bursts due in [before, now), cycle by cycle.
    int firstCycle = static_cast<int>(std::floor(before / cycle));
    int lastCycle = static_cast<int>(std::floor(now / cycle));
    for (int k = firstCycle; k <= lastCycle; ++k)
        for (const Burst& b : bursts)
            for (int c = 0; c < std::max(1, b.cycles); ++c)
            {
                float at = static_cast<float>(k) * cycle + b.time + static_cast<float>(c) * b.interval;
                // The end is excluded, so a burst on a step boundary fires once, in the step that
                // starts there.
                if (at >= before && at < now) Emit(static_cast<int>(std::lround(Draw(b.count))));
            }
    if (!looping && now >= cycle)
    {
        isEmitting_ = false;
        if (particles_.empty()) isPlaying_ = false;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const
{
    if (simulationSpace == SimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const
{
    float t = p.age / p.lifetime;
    return p.size * (sizeOverLifetime.keys.empty() ? 1.0f : sizeOverLifetime.Evaluate(t));
}

Color ParticleSystem::CurrentColor(const Particle& p) const
{
    float t = p.age / p.lifetime;
    if (colorOverLifetime.colorKeys.empty() && colorOverLifetime.alphaKeys.empty()) return p.color;
    return p.color * colorOverLifetime.Evaluate(t);
}

std::shared_ptr<Texture2D> ParticleSystem::DefaultTexture()
{
    static std::shared_ptr<Texture2D> dot = []
    {
        const int n = 64;
        auto t = std::make_shared<Texture2D>(n, n);
        t->name = "ParticleDot";
        t->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = Maths::Clamp01(1.0f - d);
                // Smoothstep falloff: a = 0.25 gives about 0.16, a = 0.5 gives 0.5. The corners
                // lie more than 1 from the centre and come out clear.
                t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
        t->Apply();
        return t;
    }();
    return dot;
}

void ParticleSystem::Deserialize(ComponentReader& r)
{
    const auto& f = r.fields();
    std::string where = r.self() ? r.self()->Path() : std::string("?");
    r.Read("duration", duration);
    r.Read("looping", looping);
    r.Read("playOnAwake", playOnAwake);
    r.Read("startDelay", startDelay);
    ReadMinMax(f, "startLifetime", startLifetime, where);
    ReadMinMax(f, "startSpeed", startSpeed, where);
    ReadMinMax(f, "startSize", startSize, where);
    ReadMinMax(f, "startRotation", startRotation, where);
    ReadMinMax(f, "angularVelocity", angularVelocity, where);
    // Giving only startColor makes the colour constant, since startColor2 would otherwise stay
    // white and tint the mix. It has to come before startColor2 is read, which may replace it.
    if (r.Read("startColor", startColor)) startColor2 = startColor;
    r.Read("startColor2", startColor2);
    r.Read("gravityModifier", gravityModifier);
    r.Read("drag", drag);
    std::string text;
    if (r.Read("simulationSpace", text))
        simulationSpace = text == "World" ? SimulationSpace::World : SimulationSpace::Local;
    r.Read("maxParticles", maxParticles, 0, 100000);
    r.Read("rateOverTime", rateOverTime, 0.0f, 100000.0f);
    if (auto it = f.find("bursts"); it != f.end())
    {
        if (!it->is_array())
            Log::Error("ParticleSystem on " + where + ": bursts should be a list");
        else
            for (const auto& b : *it)
            {
                if (!b.is_object()) continue;
                Burst burst;
                ReadField(b, "time", burst.time);
                ReadMinMax(b, "count", burst.count, where);
                ReadField(b, "cycles", burst.cycles);
                if (burst.cycles < 0 || burst.cycles > kMaxBurstCycles)
                {
                    // Each cycle is looked at every frame: a huge count would stall the game.
                    Log::Error("ParticleSystem on " + where + ": burst cycles " +
                               std::to_string(burst.cycles) + " outside 0-" +
                               std::to_string(kMaxBurstCycles) + "; 1 used");
                    burst.cycles = 1;
                }
                ReadField(b, "interval", burst.interval);
                bursts.push_back(burst);
            }
    }
    if (r.Read("shape", text))
    {
        static const std::pair<const char*, EmitterShape> shapes[] = {
            {"Cone", EmitterShape::Cone},
            {"Sphere", EmitterShape::Sphere},
            {"Hemisphere", EmitterShape::Hemisphere},
            {"Circle", EmitterShape::Circle},
            {"Box", EmitterShape::Box},
            {"Point", EmitterShape::Point}};
        bool found = false;
        for (auto& [n, s] : shapes)
            if (text == n) shape = s, found = true;
        if (!found) Log::Error("ParticleSystem on " + where + ": unknown shape " + text);
    }
    r.Read("shapeAngle", shapeAngle);
    r.Read("shapeRadius", shapeRadius);
    r.Read("shapeBox", shapeBox);
    // Keys are appended in file order and not sorted, so the scene has to list them in ascending
    // time for Interpolate. A malformed key is logged and skipped while the rest are kept.
    if (auto it = f.find("colorOverLifetime"); it != f.end() && it->is_object())
    {
        std::vector<std::vector<Json>> keys;
        if (auto c = it->find("colors"); c != it->end() && c->is_array())
            for (const auto& k : *c)
            {
                Color col;
                float time = 0;
                std::string error;
                if (k.is_array() && k.size() == 2 && ReadValue(k[0], time, error) &&
                    ReadValue(k[1], col, error))
                    colorOverLifetime.colorKeys.push_back({time, col});
                else
                    Log::Error("ParticleSystem on " + where + ": colour keys are [time, colour]");
            }
        if (auto a = it->find("alphas"); a != it->end() && a->is_array())
            for (const auto& k : *a)
            {
                float time = 0, alpha = 0;
                if (ReadFloatKey(k, time, alpha))
                    colorOverLifetime.alphaKeys.push_back({time, alpha});
                else
                    Log::Error("ParticleSystem on " + where + ": alpha keys are [time, alpha]");
            }
    }
    if (auto it = f.find("sizeOverLifetime"); it != f.end() && it->is_array())
        for (const auto& k : *it)
        {
            float time = 0, size = 0;
            if (ReadFloatKey(k, time, size))
                sizeOverLifetime.keys.push_back({time, size});
            else
                Log::Error("ParticleSystem on " + where + ": size keys are [time, size]");
        }
    if (r.Read("texture", text) && !text.empty()) texture = Texture2D::LoadOrPlaceholder(text);
    if (r.Read("blend", text)) blend = text == "Additive" ? ParticleBlend::Additive : ParticleBlend::Alpha;
    int seed = 0;
    // A seed of 0 keeps the stream given by the constructor.
    if (r.Read("randomSeed", seed) && seed != 0) SetRandomSeed(static_cast<uint32_t>(seed));
}
} // namespace engine
