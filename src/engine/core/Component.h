#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class GameObject;
class Transform;
class ComponentReader;
class Routine;
struct Collision;
class Collider;

/// Handle of a running routine, used to stop it. Zero is "none".
struct RoutineHandle
{
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Base of every behaviour attached to a game object. Life cycle, in order: Awake (when the object is
/// first active), OnEnable, Start (before its first Update), Update / LateUpdate every frame while active
/// and enabled, OnDisable, OnDestroy (deferred to the end of the frame by Destroy).
class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// Reads the component's fields from its scene or template description. Object references are
    /// resolved through the reader after every object of the load exists.
    virtual void Deserialize(ComponentReader& reader);

    // Life-cycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks mark themselves as not overridden, so the engine stops calling them every frame.
    virtual void Update() { missingHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { missingHooks_ |= kNoLateUpdate; }
    virtual void FixedUpdate() { missingHooks_ |= kNoFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics messages, sent by the physics world to both objects of a contact.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    /// Starts a routine on this component; it runs at once until its first wait. Routines stop when the
    /// component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls fn after delay seconds of scaled time under a name that CancelInvoke and IsInvoking know.
    void Invoke(std::string_view operation, float delay, std::function<void()> fn);
    /// As Invoke, then again every repeatRate seconds.
    void InvokeRepeating(std::string_view operation, float delay, float repeatRate, std::function<void()> fn);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;

    /// The registered type name of this component ("GameManager"), empty for unregistered ones.
    const std::string& typeName() const { return typeName_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    GameObject* gameObject_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    static constexpr unsigned char kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
    unsigned char missingHooks_ = 0; // per-frame hooks this class leaves to the base
};
} // namespace engine

// Component's template operations need the complete GameObject.
#include "engine/core/GameObject.h"
