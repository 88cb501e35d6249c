#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <memory>
#include <vector>

namespace engine
{
class Material;
}
class TolmCurvedLine3D;

/// The cone's cream path: a rising spiral of way points built from a list of radii (bottom to top),
/// along which the object's tube is laid.
class SpiralCream : public engine::Component
{
public:
    std::shared_ptr<engine::Material> material;
    std::vector<float> radiuses{1.0f, 0.1f};
    int precision = 5;
    float height = 1.0f;
    float turns = 5.0f;
    /// The level's radii (and the target bands' lengths) are given for a cone of unit size; a scene's smaller
    /// cone scales them, and its height and tube thickness by as much, since the tube must stay on an
    /// unscaled object.
    float radiusScale = 1.0f;
    bool showGizmos = false;
    std::vector<engine::Transform*> waypoints;
    TolmCurvedLine3D* scl = nullptr;

    void Awake() override;
    void Deserialize(engine::ComponentReader& reader) override;

    /// Stores the radii and rebuilds the spiral; fewer than two radii leave the previous spiral as it is.
    void SetRadius(const std::vector<float>& radius);
    void SetupSprialCream();
    /// How many way points SetupSprialCream makes for these settings (0 when it makes none).
    static long long CountWaypoints(int radiusCount, int precision, float turns);
    void UpdateCream();
    void CleanUp();
    void SetColor(engine::Color color, float creamLength);
    void SetEndCapLength(float value);
    engine::Vector3 EndPosition() const;
    float TotalDistance() const;
    TolmCurvedLine3D* GetCurvedLine() { return Tube(); }
    std::shared_ptr<engine::Material> GetMaterial() const { return material; }

private:
    /// The tube beside this component, found on first need (it may be asked for before Awake).
    TolmCurvedLine3D* Tube();
};
