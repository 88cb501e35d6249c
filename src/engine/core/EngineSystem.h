#pragma once

namespace engine
{
class GameObject;
class Scene;

/// A module of the engine that takes part in the frame (input, physics, fluid, tweens, rendering, audio).
/// Systems are stepped in the order they were added, at these points of the frame:
/// EarlyUpdate, FixedUpdate (zero or more times), Update, [components' Update, routines],
/// PostUpdate, [condition waits, LateUpdate], Render, EndOfFrame.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    virtual void EarlyUpdate() {}
    virtual void FixedUpdate(float /*fixedDeltaTime*/) {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void PostUpdate() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    /// Called once for every object just before it is deleted (scene unloads included).
    virtual void OnObjectDestroyed(GameObject*) {}
    virtual void OnSceneLoaded(Scene&) {}
};
} // namespace engine
