/*
 * Builds a spiral of child way points from a list of radii and hands it to the TolmCurvedLine3D on
 * the same object, which draws the tube. A change of radii goes through UpdateCream: the old
 * points are removed, new ones are laid, and the tube is rebuilt. Colour, cap length and end
 * position are passed on to the tube. The const getters cannot look the tube up, so until
 * something has called Tube() they answer with this object's own position or a length of 0.
 */
#include "streams/SpiralCream.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/render/Material.h"
#include "streams/TolmCurvedLine3D.h"

#include <algorithm>
#include <cmath>
#include <string>

REGISTER_COMPONENT(SpiralCream)

using namespace engine;

void SpiralCream::Awake()
{
    // An object that starts hidden wakes when first shown, which may be after its spiral was built: the
    // way points made before are kept, not forgotten.
    if (!Tube())
        Log::Error("SpiralCream " + name() + " has no TolmCurvedLine3D beside it");
    else if (material)
        scl->material = material;
}

TolmCurvedLine3D* SpiralCream::Tube()
{
    if (!scl) scl = GetComponent<TolmCurvedLine3D>();
    return scl;
}

void SpiralCream::Deserialize(ComponentReader& r)
{
    if (r.Has("material")) material = Material::FromField(r.fields()["material"], name());
    r.Read("radiuses", radiuses);
    r.Read("precision", precision);
    r.Read("height", height);
    r.Read("turns", turns);
    r.Read("radiusScale", radiusScale);
    r.Read("showGizmos", showGizmos);
}

void SpiralCream::SetRadius(const std::vector<float>& radius)
{
    if (radius.size() < 2)
    {
        Log::Error("SpiralCream " + name() + ": a spiral needs at least 2 radii, got " +
                   std::to_string(radius.size()));
        return;
    }
    radiuses = radius;
    UpdateCream();
}

// Mirrors the loops of SetupSprialCream and must change with them. Two radii, precision 5 and 5
// turns give 2.5 turns per segment, rounded up to 3, so 3 * 5 * 1 = 15 points.
long long SpiralCream::CountWaypoints(int radiusCount, int precision, float turns)
{
    if (radiusCount < 2 || precision < 1) return 0;
    const float turnsPerSeg = turns / static_cast<float>(radiusCount);
    // Written as a negated test so that NaN is turned away along with zero and negative turns.
    if (!(turnsPerSeg > 0.0f)) return 0;
    // Turns run while e < turnsPerSeg, at least one.
    const double perSeg = std::max(1.0, std::ceil(static_cast<double>(turnsPerSeg)));
    // The first factor is widened before multiplying, so large settings do not overflow int.
    return static_cast<long long>(perSeg) * precision * (radiusCount - 1);
}

void SpiralCream::SetupSprialCream()
{
    // Only the list is emptied here. The objects must already have been destroyed by CleanUp, or
    // the old points would stay as children.
    waypoints.clear();
    const int n = static_cast<int>(radiuses.size());
    if (n < 2) return;
    if (precision < 1)
    {
        Log::Error("SpiralCream " + name() + ": precision " + std::to_string(precision) + " is below 1");
        return;
    }
    // Dividing both height and turns by n keeps them in step: a segment's height is its turns
    // times the height of one turn. Height 1, 5 turns and 2 radii give 0.5 = 2.5 * 0.2.
    const float segHeight = height / static_cast<float>(n);
    const float turnHeight = height / turns;
    const float turnsPerSeg = turns / static_cast<float>(n);
    const float step = turnHeight / static_cast<float>(precision);
    const float angleStep = 2.0f * Maths::PI / static_cast<float>(precision);

    int number = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        if (!(turnsPerSeg > 0.0f)) continue;
        const size_t k = static_cast<size_t>(i);
        float r = radiuses[k] * radiusScale;
        // Radius change for one full turn. From 1 to 0.1 over 2.5 turns it is -0.36, so the turns
        // are laid at 1, 0.64 and 0.28; within a turn the radius is constant.
        const float dr = (radiuses[k + 1] - radiuses[k]) * radiusScale / turnsPerSeg;
        int e = 0;
        // Whole turns are laid, and at least one, so a segment with less than one turn still gets
        // its points.
        do
        {
            for (int j = 0; j < precision; ++j)
            {
                GameObject* wp = GameObject::Create("Waypoint" + std::to_string(number), transform());
                const float a = angleStep * static_cast<float>(j);
                wp->transform()->SetLocalPosition({r * std::sin(a),
                                                   segHeight * static_cast<float>(i) +
                                                       turnHeight * static_cast<float>(e) +
                                                       step * static_cast<float>(j),
                                                   r * std::cos(a)});
                waypoints.push_back(wp->transform());
                ++number;
            }
            r += dr;
            ++e;
        } while (static_cast<float>(e) < turnsPerSeg);
    }
    if (!Tube()) return;
    scl->paths = waypoints;
    scl->RefreshAll();
}

void SpiralCream::CleanUp()
{
    // The tube must not keep pointing at the way points about to go.
    if (Tube()) scl->paths.clear();
    // The points are destroyed at once and not at the end of the frame, so the old set is gone
    // before SetupSprialCream makes the new one.
    for (Transform* t : waypoints)
        if (t) GameObject::DestroyImmediate(t->gameObject());
    waypoints.clear();
}

void SpiralCream::UpdateCream()
{
    CleanUp();
    // CleanUp has just called Tube(), so scl is already looked up here.
    if (scl && material) scl->material = material;
    SetupSprialCream();
    if (scl) scl->Refresh();
}

void SpiralCream::SetColor(Color color, float creamLength)
{
    if (!Tube()) return;
    // Adds a colour from creamLength onwards and keeps the earlier ones.
    scl->SetDyeColor(color, creamLength);
    scl->RefreshAll();
}

void SpiralCream::SetEndCapLength(float value)
{
    // Only stored; the new taper shows at the tube's next rebuild.
    if (Tube()) scl->endCapLength = value;
}

Vector3 SpiralCream::EndPosition() const
{
    return scl ? scl->EndPosition() : transform()->position();
}

float SpiralCream::TotalDistance() const
{
    return scl ? scl->TotalDistance() : 0.0f;
}
