#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine
{
class Mesh;
}

/// Gives a guest's body its mesh: an upright bean (a capsule standing on the object's origin) and, as the
/// second sub-mesh, a face patch on its front (+Z) that the face atlas is drawn on. The patch's texture
/// coordinates run 0..1 over the face, left to right as seen from in front.
class GuestBody : public engine::Component
{
public:
    float radius = 0.12f;
    float height = 0.34f;
    float faceCenterY = 0.21f; // height of the face's middle above the bottom
    float faceHeight = 0.12f;
    float faceAngle = 42; // half the face's width, in degrees round the body

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;

    /// The mesh for a set of values (built once per set). Values out of shape are logged and corrected.
    static std::shared_ptr<engine::Mesh> BuildMesh(float radius, float height, float faceCenterY,
                                                   float faceHeight, float faceAngle);
};
