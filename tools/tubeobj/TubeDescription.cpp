/*
 * Turns a parsed JSON description into a configured tube and has the tube build its mesh. Apply
 * drives it all: it refuses unknown keys, copies settings, transform, texture tiling and dyes onto
 * the tube, then makes the path from either listed points or a spiral, and refreshes the tube
 * last. The small readers check one JSON value each and throw Bad, which Apply turns into its
 * returned text. Settings must come before the path, because the path size check reads the tube's
 * precision.
 */
#include "TubeDescription.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "streams/SpiralCream.h"
#include "streams/TolmCurvedLine3D.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

using namespace engine;
using json = nlohmann::json;

namespace tubeobj
{
namespace
{
// Limits listed way points and spiral ones alike, before precision multiplies them.
constexpr long long kMaxWaypoints = 100000;
// At 12 a path grows 4096 times, so no more than 976 way points fit under kMaxPathPoints; at 5 (32
// times) the full 100000 still fit.
constexpr int kMaxPrecision = 12;
// Each corner-cutting pass doubles the path; past this the tube would not fit in memory sensibly.
constexpr long long kMaxPathPoints = 4000000;

/// A refusal with its one-line reason.
struct Bad : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The range is tested on the double, before narrowing: a value such as 1e39 is finite as a double
// but has no float to hold it. The limit of 3.0e38 sits just under the largest float.
float Number(const json& v, const std::string& what)
{
    if (!v.is_number()) throw Bad(what + " must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) throw Bad(what + " must be a finite number");
    return static_cast<float>(d);
}

// Goes by how the number is written in the JSON: 3 is accepted, while 3.0 is parsed as floating
// point and refused. The bounds of plus and minus one thousand million keep the final cast within
// a 32-bit int.
int Integer(const json& v, const std::string& what)
{
    if (!v.is_number_integer()) throw Bad(what + " must be a whole number");
    long long i = v.get<long long>();
    if (i < -1000000000LL || i > 1000000000LL) throw Bad(what + " is out of range");
    return static_cast<int>(i);
}

bool Flag(const json& v, const std::string& what)
{
    if (!v.is_boolean()) throw Bad(what + " must be true or false");
    return v.get<bool>();
}

Vector3 Vec3(const json& v, const std::string& what)
{
    if (!v.is_array() || v.size() != 3) throw Bad(what + " must be [x, y, z]");
    return {Number(v[0], what + "[0]"), Number(v[1], what + "[1]"), Number(v[2], what + "[2]")};
}

Vector2 Vec2(const json& v, const std::string& what)
{
    if (!v.is_array() || v.size() != 2) throw Bad(what + " must be [x, y]");
    return {Number(v[0], what + "[0]"), Number(v[1], what + "[1]")};
}

// Takes either an HTML colour string or three or four numbers. Alpha is 1 when the array leaves it
// out, and array components are checked only as finite floats, so values above 1 pass through
// unchanged.
Color ColorOf(const json& v, const std::string& what)
{
    if (v.is_string())
    {
        Color c;
        if (!Color::TryParseHtml(v.get<std::string>().c_str(), c))
            throw Bad(what + " is not a colour like \"#FF8800\"");
        return c;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4))
        return {Number(v[0], what), Number(v[1], what), Number(v[2], what),
                v.size() == 4 ? Number(v[3], what) : 1.0f};
    throw Bad(what + " must be \"#RRGGBB\" or [r, g, b(, a)]");
}

// Works out the rounded size by arithmetic alone, so an oversized path is refused before memory is
// spent on it. For example, 1000 way points at precision 12 give 4,096,000 points and are refused,
// while 976 give 3,997,696 and pass. The precision must already be within 0 to kMaxPrecision,
// since it is used as a shift count.
void CheckPathSize(long long waypoints, int precision)
{
    const long long points = waypoints * (1LL << precision);
    if (points > kMaxPathPoints)
        throw Bad("the rounded path would have " + std::to_string(points) + " points; at most " +
                  std::to_string(kMaxPathPoints) + " (fewer way points or a lower precision)");
}

// Refusing unknown keys makes a misspelt setting an error instead of a silently kept default. The
// caller must have checked that obj is an object, because it.key() throws for other JSON kinds.
void CheckKeys(const json& obj, const std::set<std::string>& known, const std::string& where)
{
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!known.count(it.key())) throw Bad("unknown key \"" + it.key() + "\"" + where);
}

// A key that is absent leaves the tube's present value alone. The description is const, where
// operator[] must not be used on a missing key, hence the contains test ahead of each read.
void ApplySettings(const json& d, TolmCurvedLine3D& t)
{
    if (d.contains("precision"))
    {
        t.precision = Integer(d["precision"], "precision");
        if (t.precision < 0 || t.precision > kMaxPrecision)
            throw Bad("precision must be 0 to " + std::to_string(kMaxPrecision));
    }
    if (d.contains("shape")) t.shape = Number(d["shape"], "shape");
    if (d.contains("skip_extremities")) t.skip_extremities = Flag(d["skip_extremities"], "skip_extremities");
    if (d.contains("debug")) t.debug = Flag(d["debug"], "debug");
    if (d.contains("axis_ref"))
    {
        int a = Integer(d["axis_ref"], "axis_ref");
        // The cast below would take any integer, so the range has to be settled first.
        if (a < 0 || a > 2) throw Bad("axis_ref must be 0 (x), 1 (y) or 2 (z)");
        t.axis_ref = static_cast<AxisType>(a);
    }
    if (d.contains("frequency"))
    {
        t.frequency = Integer(d["frequency"], "frequency");
        if (t.frequency < 1) throw Bad("frequency must be at least 1");
    }
    if (d.contains("points"))
    {
        const json& p = d["points"];
        if (!p.is_array()) throw Bad("points must be a list of [x, y, z]");
        if (p.empty()) throw Bad("points (the ring profile) must not be empty");
        // The given profile replaces the points the tube already holds; without this they would be
        // joined to it.
        t.points.clear();
        for (size_t i = 0; i < p.size(); ++i)
            t.points.push_back(Vec3(p[i], "points[" + std::to_string(i) + "]"));
    }
    if (d.contains("spiralAngleDelta"))
        t.spiralAngleDelta = Number(d["spiralAngleDelta"], "spiralAngleDelta");
    if (d.contains("startCapLength")) t.startCapLength = Number(d["startCapLength"], "startCapLength");
    if (d.contains("endCapLength")) t.endCapLength = Number(d["endCapLength"], "endCapLength");
    if (d.contains("max_length")) t.max_length = Number(d["max_length"], "max_length");
    if (d.contains("supportVertexColor"))
        t.supportVertexColor = Flag(d["supportVertexColor"], "supportVertexColor");
    // Tested outside the blocks above so that giving only one of the two keys is still checked
    // against the tube's value for the other. The product is taken in long long because frequency
    // alone may reach one thousand million. A frequency of 1000 with 100 points just passes.
    if (static_cast<long long>(t.frequency) * static_cast<long long>(t.points.size()) > 100000)
        throw Bad("frequency times the profile points must be at most 100000");
}

void ApplyTransform(const json& tr, Transform* t)
{
    if (!tr.is_object()) throw Bad("transform must be an object");
    CheckKeys(tr, {"position", "rotation", "scale"}, " in transform");
    if (tr.contains("position")) t->SetLocalPosition(Vec3(tr["position"], "transform.position"));
    if (tr.contains("rotation")) t->SetLocalEulerAngles(Vec3(tr["rotation"], "transform.rotation"));
    if (tr.contains("scale")) t->SetLocalScale(Vec3(tr["scale"], "transform.scale"));
}

// Adds a SpiralCream to the tube's own object, links it to the tube and lets it produce the way
// points. The count is computed and checked before SetupSprialCream runs, so a huge spiral is
// refused without being made. Returns the number of way points really present afterwards.
long long BuildSpiral(const json& s, TolmCurvedLine3D& tube)
{
    if (!s.is_object()) throw Bad("spiral must be an object");
    CheckKeys(s, {"radiuses", "precision", "height", "turns"}, " in spiral");
    auto* sc = tube.gameObject()->AddComponent<SpiralCream>();
    sc->scl = &tube;
    if (s.contains("radiuses"))
    {
        const json& r = s["radiuses"];
        if (!r.is_array()) throw Bad("spiral.radiuses must be a list of numbers");
        sc->radiuses.clear();
        for (size_t i = 0; i < r.size(); ++i)
            sc->radiuses.push_back(Number(r[i], "spiral.radiuses[" + std::to_string(i) + "]"));
    }
    if (s.contains("precision")) sc->precision = Integer(s["precision"], "spiral.precision");
    if (s.contains("height")) sc->height = Number(s["height"], "spiral.height");
    if (s.contains("turns")) sc->turns = Number(s["turns"], "spiral.turns");
    // These tests follow the assignments, so they cover the component's own defaults as well as
    // values from the description.
    if (sc->radiuses.size() < 2) throw Bad("spiral.radiuses needs at least 2 radii");
    if (sc->precision < 1) throw Bad("spiral.precision must be at least 1");
    long long n =
        SpiralCream::CountWaypoints(static_cast<int>(sc->radiuses.size()), sc->precision, sc->turns);
    if (n > kMaxWaypoints)
        throw Bad("the spiral would have " + std::to_string(n) + " way points; at most " +
                  std::to_string(kMaxWaypoints));
    if (n < 2) throw Bad("the spiral has no way points (turns must be above 0)");
    CheckPathSize(n, tube.precision);
    sc->SetupSprialCream();
    return static_cast<long long>(sc->waypoints.size());
}

// Every position is read into a plain list first, so a bad entry late in the list throws before
// the tube's paths are cleared or a child object is created. An empty list is not refused here and
// gives a count of 0.
long long BuildWaypoints(const json& w, TolmCurvedLine3D& tube)
{
    if (!w.is_array()) throw Bad("waypoints must be a list of [x, y, z]");
    if (static_cast<long long>(w.size()) > kMaxWaypoints)
        throw Bad(std::to_string(w.size()) + " way points; at most " + std::to_string(kMaxWaypoints));
    CheckPathSize(static_cast<long long>(w.size()), tube.precision);
    std::vector<Vector3> at;
    for (size_t i = 0; i < w.size(); ++i)
        at.push_back(Vec3(w[i], "waypoints[" + std::to_string(i) + "]"));
    tube.paths.clear();
    for (size_t i = 0; i < at.size(); ++i)
    {
        // Each way point is a child of the tube, so its position is local and follows the tube's
        // transform.
        GameObject* wp = GameObject::Create("Waypoint" + std::to_string(i), tube.transform());
        wp->transform()->SetLocalPosition(at[i]);
        tube.paths.push_back(wp->transform());
    }
    return static_cast<long long>(at.size());
}
} // namespace

// Only Bad and JSON library errors become a returned reason; other exceptions pass on to the
// caller. Values are written as they are read, so after a refusal the tube and out may hold part
// of the description and should not be used.
std::string Apply(const json& d, TolmCurvedLine3D& tube, Export& out)
{
    try
    {
        if (!d.is_object()) throw Bad("the description must be a JSON object");
        CheckKeys(d,
                  {"name", "waypoints", "spiral", "transform", "dyes", "texture", "scale", "precision",
                   "shape", "skip_extremities", "debug", "axis_ref", "frequency", "points",
                   "spiralAngleDelta", "startCapLength", "endCapLength", "max_length", "supportVertexColor"},
                  "");
        if (d.contains("name"))
        {
            if (!d["name"].is_string() || d["name"].get<std::string>().empty())
                throw Bad("name must be a non-empty text");
            const std::string name = d["name"].get<std::string>();
            if (name.find_first_of("\r\n") != std::string::npos) throw Bad("name must be one line");
            tube.gameObject()->name = name;
        }
        // Equal answers mean that both keys or neither were given, and both cases are refused.
        if (d.contains("waypoints") == d.contains("spiral")) throw Bad("give either waypoints or spiral");
        if (d.contains("scale")) out.scale = Number(d["scale"], "scale");
        ApplySettings(d, tube);
        if (d.contains("transform")) ApplyTransform(d["transform"], tube.transform());
        if (d.contains("texture"))
        {
            const json& tx = d["texture"];
            if (!tx.is_object()) throw Bad("texture must be an object");
            CheckKeys(tx, {"scale", "offset"}, " in texture");
            // A new material is made only when texture is given; otherwise the tube keeps the one
            // it has.
            auto mat = std::make_shared<Material>();
            if (tx.contains("scale")) mat->SetMainTextureScale(Vec2(tx["scale"], "texture.scale"));
            if (tx.contains("offset")) mat->SetMainTextureOffset(Vec2(tx["offset"], "texture.offset"));
            tube.material = mat;
        }
        if (d.contains("dyes"))
        {
            const json& dyes = d["dyes"];
            if (!dyes.is_array()) throw Bad("dyes must be a list of {\"distance\", \"color\"}");
            for (size_t i = 0; i < dyes.size(); ++i)
            {
                const std::string at = "dyes[" + std::to_string(i) + "]";
                if (!dyes[i].is_object() || !dyes[i].contains("distance") || !dyes[i].contains("color"))
                    throw Bad(at + " must be {\"distance\": D, \"color\": C}");
                CheckKeys(dyes[i], {"distance", "color"}, " in " + at);
                tube.SetDyeColor(ColorOf(dyes[i]["color"], at + ".color"),
                                 Number(dyes[i]["distance"], at + ".distance"));
            }
        }

        // The path last, checked against the size it rounds to before anything is built.
        if (d.contains("waypoints"))
            out.waypoints = BuildWaypoints(d["waypoints"], tube);
        else
            out.waypoints = BuildSpiral(d["spiral"], tube);
        // Runs once settings, dyes and path are all in place, so the mesh the caller goes on to
        // export reflects the whole description.
        tube.RefreshAll();
        return {};
    }
    catch (const Bad& e)
    {
        return e.what();
    }
    catch (const json::exception& e)
    {
        return std::string("bad description: ") + e.what();
    }
}
} // namespace tubeobj
