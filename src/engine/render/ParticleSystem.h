#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
/// A value drawn uniformly between two bounds for each particle (equal bounds: a constant).
struct MinMax
{
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

/// Colour and alpha keys over a 0..1 time.
struct Gradient
{
    std::vector<std::pair<float, Color>> colorKeys;
    std::vector<std::pair<float, float>> alphaKeys;
    Color Evaluate(float t) const;
};

/// Piecewise linear curve over a 0..1 time.
struct Curve
{
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

enum class EmitterShape
{
    Cone,
    Sphere,
    Hemisphere,
    Circle,
    Box,
    Point
};

enum class ParticleBlend
{
    Alpha,
    Additive
};

enum class SimulationSpace
{
    Local,
    World
};

/// A billboard particle effect (sparkles, steam, fire, drops, coin taps): particles are born by a rate
/// or in bursts, fly with a start speed along the shape's directions (cone: the object's +Z) under an
/// optional gravity, and change size and colour over their life. Play, Stop and Clear act on the child
/// effects too. Runs on the scaled clock.
class ParticleSystem : public Component
{
public:
    struct Particle
    {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        float rotation = 0, angularVelocity = 0;
        Color color = Color::white();
    };
    struct Burst
    {
        float time = 0;
        MinMax count{10};
        int cycles = 1;
        float interval = 0.01f;
    };

    // Main module.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f};   // degrees
    MinMax angularVelocity{0.0f}; // degrees per second
    Color startColor = Color::white();
    Color startColor2 = Color::white(); // drawn between startColor and this
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // Shape.
    EmitterShape shape = EmitterShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    Vector3 shapeBox{1, 1, 1};
    // Over life.
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;
    // Drawing.
    std::shared_ptr<Texture2D> texture;
    ParticleBlend blend = ParticleBlend::Alpha;

    void Play(bool withChildren = true);
    /// Stops emitting; with clear the live particles go too.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void SetStartSpeed(float speed) { startSpeed = MinMax(speed); }
    /// Fixed seed for the particle draws (each effect draws its own numbers, never the game's).
    void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1u; }

    bool isPlaying() const { return isPlaying_ && !isPaused_; }
    bool isEmitting() const { return isPlaying_ && !isPaused_ && isEmitting_; }
    bool isPaused() const { return isPaused_; }
    bool isStopped() const { return !isPlaying_ && particles_.empty(); }
    bool IsAlive() const { return isPlaying_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// A live particle's world position, size and colour at its age.
    Vector3 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    /// Advances the effect by dt seconds (the component does this every frame).
    void Simulate(float dt);

    /// The soft round dot used when no texture is given.
    static std::shared_ptr<Texture2D> DefaultTexture();

    ParticleSystem();
    void OnEnable() override;
    void Update() override;
    void Deserialize(ComponentReader& reader) override;

private:
    void PlaySelf();
    void StopSelf(bool clear);
    std::vector<ParticleSystem*> Tree(bool withChildren);
    float Random01();
    float Draw(MinMax m) { return m.min + (m.max - m.min) * Random01(); }
    void Spawn();

    std::vector<Particle> particles_;
    bool isPlaying_ = false;
    bool isPaused_ = false;
    bool isEmitting_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_;
};
} // namespace engine
