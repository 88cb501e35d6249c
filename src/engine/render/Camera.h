#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Vector.h"

#include <memory>
#include <vector>

namespace engine
{
class RenderTexture;

enum class CameraClearFlags
{
    SolidColor,
    Depth,
    Nothing
};

/// How a physical sensor is fitted to a view of another shape.
enum class GateFit
{
    Horizontal, // the sensor width spans the view
    Vertical,   // the sensor height spans the view
    Fill,       // the view lies inside the sensor
    Overscan,   // the sensor lies inside the view
    None        // stretched to the view
};

/// A view of the scene. Looks along its +Z. Perspective by vertical field of view or by a physical lens
/// (sensor size in millimetres and focal length); screen points are pixels with the origin bottom-left
/// and z the distance in front of the camera; viewport points run 0..1. The conversions work headless.
class Camera : public Component
{
public:
    // Fields as scene files name them.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    bool usePhysicalProperties = false;
    Vector2 sensorSize{36.0f, 24.0f};
    float focalLength = 50.0f;
    GateFit gateFit = GateFit::Horizontal;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;
    float depth = 0.0f;
    /// Normalised viewport rectangle (x, y, width, height).
    Vector4 rect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture;

    Camera();
    ~Camera() override;

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Every camera that exists (enabled or not), in creation order.
    static const std::vector<Camera*>& allCameras();

    /// Vertical field of view in degrees; with a physical lens derived from the sensor height and focal
    /// length, and setting it changes the focal length.
    float fieldOfView() const;
    void SetFieldOfView(float degrees);
    static float FocalLengthToFieldOfView(float focalLength, float sensorHeight);
    static float FieldOfViewToFocalLength(float fieldOfView, float sensorHeight);

    /// Size in pixels of what it draws into: its target texture, else the screen, times its rect.
    Vector2 pixelSize() const;
    Vector2 pixelOffset() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    /// Whether objects of this layer are drawn by the camera.
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    void Deserialize(ComponentReader& reader) override;

private:
    /// Tangents of the half view angles (horizontal, vertical).
    Vector2 HalfTangents() const;
    float fieldOfView_ = 60.0f;
};
} // namespace engine
