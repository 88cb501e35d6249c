#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/PhysicsShape.h"

#include <memory>
#include <string>

class btCollisionShape;
class btRigidBody;
struct btDefaultMotionState;

namespace engine
{
class PhysicsWorld;

enum class PhysicsBodyType
{
    /// Never moves by itself (a collider without a rigid body); its owner may still place it.
    Static,
    /// Moved by its owner each step; pushes dynamic bodies and is not pushed.
    Kinematic,
    /// Moved by the simulation.
    Dynamic
};

struct PhysicsBodySettings
{
    PhysicsShape shape;
    PhysicsBodyType type = PhysicsBodyType::Static;
    float mass = 1.0f;
    bool isTrigger = false;
    bool useGravity = true;
    int layer = 0;
    std::string tag;
    void* userData = nullptr;
    Vector3 position;
    Quaternion rotation;
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
};

/// A collider, with or without a rigid body, in a PhysicsWorld. Made and destroyed by the world.
class PhysicsBody
{
public:
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;
    ~PhysicsBody();

    /// Order of creation in its world; contacts and queries list bodies in this order.
    int Id() const { return id; }
    PhysicsWorld& World() const { return *world; }

    Vector3 Position() const;
    Quaternion Rotation() const;
    /// A static or dynamic body jumps there; a kinematic one is carried there during the next step (and
    /// pushes what is in the way).
    void SetPose(Vector3 position, Quaternion rotation);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    void AddForce(Vector3 force);
    void AddImpulse(Vector3 impulse);

    PhysicsBodyType Type() const { return settings.type; }
    void SetType(PhysicsBodyType type);
    float Mass() const { return settings.mass; }
    void SetMass(float mass);
    bool UseGravity() const { return settings.useGravity; }
    void SetUseGravity(bool use);
    bool IsTrigger() const { return settings.isTrigger; }
    void SetTrigger(bool isTrigger);
    int Layer() const { return settings.layer; }
    void SetLayer(int layer);
    const PhysicsShape& Shape() const { return settings.shape; }
    void SetShape(const PhysicsShape& shape);
    bool IsEnabled() const { return isEnabled; }
    /// A disabled body is out of the simulation, contacts and queries.
    void SetEnabled(bool enabled);

    const std::string& Tag() const { return settings.tag; }
    void SetTag(std::string tag) { settings.tag = std::move(tag); }
    void* UserData() const { return settings.userData; }
    void SetUserData(void* data) { settings.userData = data; }

private:
    friend class PhysicsWorld;
    PhysicsBody(PhysicsWorld& owner, int id, const PhysicsBodySettings& s);
    void Build();
    void AddToWorld();
    void RemoveFromWorld();
    void ApplyFlags();
    void ApplyGravity();

    PhysicsWorld* world;
    int id;
    PhysicsBodySettings settings;
    bool isEnabled = true;
    bool isInWorld = false;
    std::unique_ptr<btCollisionShape> childShape; // the shape itself when a centre offset wraps it
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
};
} // namespace engine
