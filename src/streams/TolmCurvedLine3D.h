#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Material;
class MeshFilter;
class MeshRenderer;
} // namespace engine

/// Which of the component's own axes a ring is built against.
enum class AxisType
{
    AxisX = 0,
    AxisY = 1,
    AxisZ = 2
};

/// A colour that starts at a distance along the tube.
struct DyeColor
{
    float distance = 0.0f;
    engine::Color color = engine::Color::white();
};

/// A smooth tube swept along way points: the polyline is rounded by corner cutting, a ring of vertices
/// is laid at every rounded point, the ends taper, rings may twist, vertices take dye colours by their
/// distance along the path, and only the first `max_length` units may be drawn. The cone's soft-serve is
/// one of these, grown frame by frame. The mesh buffers are kept at their largest size and reused, so a
/// rebuild allocates nothing unless a tube outgrows them.
class TolmCurvedLine3D : public engine::Component
{
public:
    static constexpr int MAX_VERTICE_NUM = 11000;
    static constexpr int MAX_TRIANFLE_NUM = 66000;

    // Settings.
    std::vector<engine::Transform*> paths;
    int precision = 4;
    float shape = 0.25f;
    bool skip_extremities = false;
    bool debug = true;
    AxisType axis_ref = AxisType::AxisY;
    std::shared_ptr<engine::Material> material;
    int frequency = 10;
    std::vector<engine::Vector3> points{{0, 1, 0}};
    float spiralAngleDelta = 0.0f;
    float startCapLength = 0.0f;
    float endCapLength = 0.0f;
    float max_length = 0.0f;
    bool supportVertexColor = false;
    bool debug_mesh = false;
    bool auto_refresh_editor = true;
    bool auto_refresh_playmode = true;
    float refresh_rate = 0.01f;
    bool frustum_cull_playmode = true;
    float frustum_cull_radius = 1.0f;

    // State.
    engine::MeshRenderer* render = nullptr;
    engine::MeshFilter* mesh = nullptr;
    float refresh_timer = 0.0f;
    std::vector<engine::Vector3> oripaths;
    std::vector<engine::Vector3> subpaths;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> vertColors;
    std::vector<uint32_t> triangles;
    int numberOfPoints = 0;
    engine::Vector3 endPosition;
    float totalDistance = 0.0f;
    std::vector<DyeColor> dyeColors;

    TolmCurvedLine3D();

    void Awake() override;
    void Update() override;
    /// Settings by their field names; "paths" is a list of object references, "material" a material.
    void Deserialize(engine::ComponentReader& reader) override;

    void RefreshAll();
    void Refresh();
    void RefreshRenderer();
    void CalculateCurvedPath();
    void BuildMesh();
    void NewMesh();

    void SetDyeColor(engine::Color c, float distance);
    engine::Color FindDyeColor(float dist) const;

    engine::Vector3 EndPosition() const { return endPosition; }
    float TotalDistance() const { return totalDistance; }
    const std::vector<engine::Vector3>& GetOriginalPath() const { return oripaths; }
    const std::vector<engine::Vector3>& GetCurvedPath() const { return subpaths; }
    bool IsAutoRefresh() const { return auto_refresh_playmode; }
    bool IsInFrustum() const;

    /// Wavefront OBJ text of the filter's mesh, positions times scale with the second and third axes
    /// swapped. Numbers are written in their shortest form that reads back to the same float, with a
    /// point whatever the locale.
    static std::string MeshToString(const engine::MeshFilter* mf, float scale);
    /// Writes MeshToString's text to filename through a temporary file renamed over it, so a failed write
    /// leaves an existing file whole. False (and a logged error) when the file cannot be written.
    static bool MeshToFile(const engine::MeshFilter* mf, const std::string& filename, float scale);

    /// How many path points the last build drew rings at.
    int RingCount() const { return ringCount_; }

private:
    std::vector<engine::Vector3> scratch_; // the other half of the corner-cutting passes
    std::vector<float> distances_;         // distance of each rounded point from the start
    std::vector<float> ringCos_, ringSin_; // the ring's angles, without the twist
    std::vector<float> profileRadius_;     // the profile's radius at each ring vertex
    bool isProfileErrorLogged_ = false;    // a bad ring profile is reported once, not every rebuild
    int ringCount_ = 0;
};
