#pragma once

namespace engine
{
/// Frame clock. The engine writes it once per frame; everything reads it.
struct Time
{
    static inline float deltaTime = 0.0f;         // scaled frame time
    static inline float unscaledDeltaTime = 0.0f; // real frame time
    static inline float time = 0.0f;              // scaled time since start
    static inline float unscaledTime = 0.0f;      // real time since start
    static inline float timeScale = 1.0f;         // 0 stops scaled waits and tweens
    static inline float fixedDeltaTime = 1.0f / 60.0f;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 30;

    static float realtimeSinceStartup() { return unscaledTime; }
    static void Reset()
    {
        deltaTime = unscaledDeltaTime = time = unscaledTime = 0.0f;
        timeScale = 1.0f;
        frameCount = 0;
        targetFrameRate = 30;
    }
};
} // namespace engine
