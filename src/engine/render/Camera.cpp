/*
 * Turns camera settings into matrices, rays and conversions between world, viewport and screen
 * points, and keeps a list of living cameras. The perspective matrix and the perspective point
 * conversions share HalfTangents, and their orthographic forms share orthographicSize and the
 * aspect, so they agree with each other. World points go through camera space to the viewport and
 * then to pixels; the opposite conversions undo those steps in reverse. Results are worked out
 * afresh from the current fields, transform and target size, so changing a field needs no update
 * call.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace engine
{
REGISTER_COMPONENT(Camera)

namespace
{
// Built on first use, so a camera constructed during static initialisation of another source file
// still finds the list ready.
std::vector<Camera*>& Registry()
{
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::Camera()
{
    Registry().push_back(this);
}

Camera::~Camera()
{
    auto& r = Registry();
    // Erasing in place keeps the others in creation order, which main() relies on when several
    // cameras carry the tag.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// The reference is to the live list, so creating or destroying a camera while looping over it
// invalidates the loop.
const std::vector<Camera*>& Camera::allCameras()
{
    return Registry();
}

Camera* Camera::main()
{
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::FocalLengthToFieldOfView(float f, float sensorHeight)
{
    // Avoids dividing by zero and gives the widest angle that SetFieldOfView accepts.
    if (f <= 0) return 179.0f;
    // A sensor 24 mm high at 50 mm gives 2 * atan(24 / 100), about 27 degrees.
    return 2.0f * std::atan(sensorHeight / (2.0f * f)) * Maths::Rad2Deg;
}

float Camera::FieldOfViewToFocalLength(float fov, float sensorHeight)
{
    // The clamp keeps the tangent above zero and the half angle below 90 degrees. 60 degrees on a
    // 24 mm sensor gives 24 / (2 * 0.577), about 20.8 mm.
    float t = std::tan(Maths::Clamp(fov, 0.01f, 179.0f) * Maths::Deg2Rad * 0.5f);
    return sensorHeight / (2.0f * t);
}

float Camera::fieldOfView() const
{
    if (usePhysicalProperties) return FocalLengthToFieldOfView(focalLength, sensorSize.y);
    return fieldOfView_;
}

void Camera::SetFieldOfView(float degrees)
{
    degrees = Maths::Clamp(degrees, 0.01f, 179.0f);
    // With a physical lens only focalLength changes; fieldOfView_ keeps its earlier angle, which
    // applies again once usePhysicalProperties is turned off.
    if (usePhysicalProperties)
        focalLength = FieldOfViewToFocalLength(degrees, sensorSize.y);
    else
        fieldOfView_ = degrees;
}

Vector2 Camera::pixelSize() const
{
    float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
    float h =
        targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
    // At least one pixel each way, so aspect() and ScreenToViewportPoint do not divide by zero
    // when the rect or the screen is empty.
    return {std::max(1.0f, w * rect.z), std::max(1.0f, h * rect.w)};
}

Vector2 Camera::pixelOffset() const
{
    float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
    float h =
        targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
    return {w * rect.x, h * rect.y};
}

float Camera::aspect() const
{
    Vector2 s = pixelSize();
    return s.x / s.y;
}

Vector2 Camera::HalfTangents() const
{
    float a = aspect();
    if (!usePhysicalProperties)
    {
        float ty = std::tan(Maths::Clamp(fieldOfView_, 0.01f, 179.0f) * Maths::Deg2Rad * 0.5f);
        return {ty * a, ty};
    }
    float f = std::max(focalLength, 0.001f);
    float sx = std::max(sensorSize.x, 0.001f), sy = std::max(sensorSize.y, 0.001f);
    float tx = sx / (2.0f * f), ty = sy / (2.0f * f);
    float sensorAspect = sx / sy;
    GateFit fit = gateFit;
    // Fill and Overscan become one of the two plain fits by comparing shapes. Take a 36 x 24
    // sensor (1.5) at 50 mm and a 16:9 view (1.78). Fill picks Horizontal: tangents 0.36 and
    // 0.2025, within the sensor's 0.24. Overscan picks Vertical: 0.427 and 0.24, beyond the
    // sensor's 0.36.
    if (fit == GateFit::Fill) fit = a > sensorAspect ? GateFit::Horizontal : GateFit::Vertical;
    if (fit == GateFit::Overscan) fit = a > sensorAspect ? GateFit::Vertical : GateFit::Horizontal;
    switch (fit)
    {
    case GateFit::Horizontal:
        return {tx, tx / a};
    case GateFit::Vertical:
        return {ty * a, ty};
    default:
        return {tx, ty};
    }
}

Matrix4x4 Camera::cameraToWorldMatrix() const
{
    const Transform* t = transform();
    // Scale is fixed at one, so a scaled object does not stretch the view or the depths the
    // conversions return.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    return cameraToWorldMatrix().Inverse();
}

Matrix4x4 Camera::projectionMatrix() const
{
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic)
    {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
    }
    Vector2 t = HalfTangents();
    Matrix4x4 r;
    r(0, 0) = 1.0f / t.x;
    r(1, 1) = 1.0f / t.y;
    // After division by w, depth runs from -1 at the near plane to 1 at the far plane. Row 3 makes
    // w the camera-space z, positive in front.
    r(2, 2) = (f + n) / (f - n);
    r(2, 3) = -2.0f * f * n / (f - n);
    r(3, 2) = 1.0f;
    r(3, 3) = 0.0f;
    return r;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    if (orthographic)
    {
        float h = orthographicSize, w = h * aspect();
        return {(v.x / w + 1.0f) * 0.5f, (v.y / h + 1.0f) * 0.5f, v.z};
    }
    Vector2 t = HalfTangents();
    // Points behind the camera mirror, as a projection does; z says which side they are on.
    float z = std::fabs(v.z) < 1e-6f ? 1e-6f : v.z;
    // The nudged z serves only the division; the caller gets the real depth.
    return {(v.x / (z * t.x) + 1.0f) * 0.5f, (v.y / (z * t.y) + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const
{
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic)
    {
        float h = orthographicSize, w = h * aspect();
        local = {nx * w, ny * h, vp.z};
    }
    else
    {
        Vector2 t = HalfTangents();
        // vp.z is depth along the view axis, not distance along the ray. The offsets grow with it,
        // so z = 0 gives the camera position whatever x and y are.
        local = {nx * t.x * vp.z, ny * t.y * vp.z, vp.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const
{
    Vector2 o = pixelOffset(), size = pixelSize();
    // On an 800 pixel wide screen with rect x and width both 0.5, pixel 600 becomes (600 - 400) /
    // 400 = 0.5.
    return {(s.x - o.x) / size.x, (s.y - o.y) / size.y, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const
{
    Vector2 o = pixelOffset(), size = pixelSize();
    return {o.x + v.x * size.x, o.y + v.y * size.y, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const
{
    float n = std::max(nearClipPlane, 1e-4f);
    // The ray starts on the near plane and vp.z is ignored. In perspective, a second point one
    // unit deeper gives the direction; the camera's forward stands in if the two nearly coincide.
    Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, n});
    if (orthographic) return Ray(origin, transform()->forward());
    Vector3 dir = ViewportToWorldPoint({vp.x, vp.y, n + 1.0f}) - origin;
    return Ray(origin, dir.SqrMagnitude() > 1e-12f ? dir : transform()->forward());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Deserialize(ComponentReader& r)
{
    float fov = fieldOfView_;
    r.Read("fieldOfView", fov);
    fieldOfView_ = Maths::Clamp(fov, 0.01f, 179.0f);
    r.Read("nearClipPlane", nearClipPlane);
    r.Read("farClipPlane", farClipPlane);
    r.Read("orthographic", orthographic);
    r.Read("orthographicSize", orthographicSize);
    r.Read("usePhysicalProperties", usePhysicalProperties);
    r.Read("sensorSize", sensorSize);
    r.Read("focalLength", focalLength);
    std::string text;
    if (r.Read("gateFit", text))
    {
        static const std::pair<const char*, GateFit> fits[] = {{"Horizontal", GateFit::Horizontal},
                                                               {"Vertical", GateFit::Vertical},
                                                               {"Fill", GateFit::Fill},
                                                               {"Overscan", GateFit::Overscan},
                                                               {"None", GateFit::None}};
        bool found = false;
        for (auto& [n, f] : fits)
            if (text == n) gateFit = f, found = true;
        if (!found) Log::Error("Camera on " + r.self()->Path() + ": unknown gateFit " + text);
    }
    if (r.Read("clearFlags", text))
    {
        // Skybox is accepted but treated as a solid colour.
        if (text == "SolidColor" || text == "Skybox")
            clearFlags = CameraClearFlags::SolidColor;
        else if (text == "Depth")
            clearFlags = CameraClearFlags::Depth;
        else if (text == "Nothing")
            clearFlags = CameraClearFlags::Nothing;
        else
            Log::Error("Camera on " + r.self()->Path() + ": unknown clearFlags " + text);
    }
    r.Read("backgroundColor", backgroundColor);
    std::vector<int> layers;
    // The mask may be a list of layer numbers or a ready-made number; testing for an array first
    // sends the number to the else branch. The list [0, 5] gives 1 | 32 = 33, and layers outside
    // 0..31 are dropped.
    if (r.Has("cullingMask") && r.fields()["cullingMask"].is_array() && r.Read("cullingMask", layers))
    {
        cullingMask = 0;
        for (int l : layers)
            if (l >= 0 && l < 32) cullingMask |= 1 << l;
    }
    else
        r.Read("cullingMask", cullingMask);
    r.Read("depth", depth);
    std::vector<float> rc;
    if (r.Read("rect", rc))
    {
        if (rc.size() == 4)
            rect = {rc[0], rc[1], rc[2], rc[3]};
        else
            Log::Error("Camera on " + r.self()->Path() + ": rect should be [x, y, width, height]");
    }
    // An empty name leaves the current target in place.
    if (r.Read("targetTexture", text) && !text.empty()) targetTexture = RenderTexture::Load(text);
}
} // namespace engine
