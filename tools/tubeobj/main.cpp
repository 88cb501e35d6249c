// tubeobj DESC.json OUT.obj: builds the cream tube a description asks for with the game's own tube code
// and writes it as Wavefront OBJ, then prints one JSON line about it. Bad input: one line on stderr,
// exit 2, OUT untouched.
#include "TubeDescription.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "streams/TolmCurvedLine3D.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

using namespace engine;

namespace
{
// The float's own shortest digits, so 0.1f reports as 0.1 rather than its double expansion.
double Short(float v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

int Fail(const std::string& message)
{
    std::cerr << "tubeobj: " << message << "\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return Fail("usage: tubeobj DESC.json OUT.obj");
    const std::string descPath = argv[1], outPath = argv[2];
    Log::SetEcho(false);

    std::ifstream in(descPath, std::ios::binary);
    if (!in) return Fail("cannot read " + descPath);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json desc = nlohmann::json::parse(text.str(), nullptr, false);
    if (desc.is_discarded()) return Fail(descPath + " is not valid JSON");

    Engine engine;
    GameObject* go = GameObject::Create("Tube");
    auto* tube = go->AddComponent<TolmCurvedLine3D>();
    tube->auto_refresh_playmode = false;
    tubeobj::Export ex;
    if (std::string why = tubeobj::Apply(desc, *tube, ex); !why.empty()) return Fail(descPath + ": " + why);
    // A profile or path the tube refuses is reported by the tube itself.
    for (const LogEntry& e : Log::Entries())
        if (e.level == LogLevel::Error) return Fail(descPath + ": " + e.text);

    if (!TolmCurvedLine3D::MeshToFile(tube->mesh, outPath, ex.scale))
        return Fail("cannot write " + outPath + " (any existing file is left as it was)");

    const Mesh& m = *tube->mesh->sharedMesh;
    Vector3 end = tube->EndPosition();
    nlohmann::ordered_json report = {{"totalDistance", Short(tube->TotalDistance())},
                                     {"endPosition", {Short(end.x), Short(end.y), Short(end.z)}},
                                     {"pathPoints", tube->GetCurvedPath().size()},
                                     {"rings", tube->RingCount()},
                                     {"vertices", m.vertexCount()},
                                     {"indices", m.GetTriangles(0).size()},
                                     {"waypoints", ex.waypoints}};
    std::cout << report.dump() << "\n";
    return 0;
}
