// "--scene Tube": the cone's cream piped on its own. A machine lays the star-nozzle tube along a three-radius
// spiral, a falling stream joins its nozzle to the tip, and the taste changes twice, so the dyes show as
// bands.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "streams/McEmitterSetting.h"
#include "streams/SpiralCream.h"
#include "streams/TolmCurvedLine3D.h"

namespace
{
using namespace engine;

/// Presses the machine's lever for the whole showing and changes the taste every few seconds.
class TubeShowcase : public Component
{
public:
    McEmitterSetting* machine = nullptr;
    int taste = 0;

    void Start() override
    {
        machine->spiralCream->SetRadius({1, 0.6f, 0.15f});
        machine->SetColor(Tastes()[0], 0);
        machine->DispenserGetReady(false);
        machine->StartDispense();
        machine->FollowEndPosition();
    }
    void Update() override
    {
        if (!machine->coneStream) return;
        // Cream is laid only while the stream reaches the tip, as in the cone level.
        if (machine->IsReachedEndIndex() && !machine->IsReachedStartIndex()) machine->FollowCream();
        machine->FollowEndPosition();
        const float length = machine->spiralCream->GetCurvedLine()->max_length;
        if (taste < 2 && machine->timer > 2.5f * static_cast<float>(taste + 1))
        {
            ++taste;
            machine->SetColor(Tastes()[static_cast<size_t>(taste)], length);
        }
        if (machine->IsEndCream()) machine->StopDispense();
    }

private:
    static const std::vector<Color>& Tastes()
    {
        static const std::vector<Color> colors{Color{1.0f, 0.62f, 0.74f, 1}, Color{1.0f, 0.97f, 0.9f, 1},
                                               Color{0.55f, 0.33f, 0.22f, 1}};
        return colors;
    }
};

GameObject* MeshObject(const char* name, const char* mesh, Color color, Color shadow,
                       Transform* parent = nullptr)
{
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->SetMesh(Mesh::LoadOrPlaceholder(mesh));
    auto mat = std::make_shared<Material>();
    mat->SetColor("_Color", color);
    mat->SetColor("_SColor", shadow);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

[[maybe_unused]] const bool registered = []
{
    Engine::RegisterBuiltinScene(
        "Tube",
        [](Scene&)
        {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            cam->transform()->SetPosition({0, 3.4f, -6.6f});
            cam->transform()->SetEulerAngles({24, 0, 0});
            auto* camera = cam->AddComponent<Camera>();
            camera->SetFieldOfView(42);
            camera->backgroundColor = Color{0.98f, 0.86f, 0.9f, 1};

            GameObject* light = GameObject::Create("Directional Light");
            light->transform()->SetEulerAngles({50, -30, 0});
            light->AddComponent<Light>();

            GameObject* cone = MeshObject("Cone", "ScenePrefab/Meshes/Cone", Color{1, 0.86f, 0.6f, 1},
                                          Color{0.72f, 0.48f, 0.23f, 1});
            cone->transform()->SetLocalScale({3.6f, 3.6f, 3.6f});
            cone->transform()->SetPosition({0, -2.74f, 0});
            if (auto* r = cone->GetComponent<MeshRenderer>())
            {
                r->material()->SetTexture("_MainTex", std::string("ScenePrefab/Textures/Waffle"));
                r->material()->SetMainTextureScale({6, 3});
            }

            GameObject* cream = Prefab::Instantiate("ScenePrefab/ConeCream");
            if (!cream) return;
            cream->name = "ConeIceCreamGo";
            auto* spiral = cream->GetComponent<SpiralCream>();
            // The template is sized for the level's small cone; this showcase pipes onto a cone 3.6 times
            // as large, with the radii as the levels give them.
            if (spiral)
            {
                spiral->radiusScale = 1.0f;
                spiral->height = 1.6f;
            }
            if (auto* tube = cream->GetComponent<TolmCurvedLine3D>())
            {
                tube->points = {{0, 0.2f, 0}, {0, 0.15f, 0}};
                tube->startCapLength = 0.08f;
            }

            GameObject* go = GameObject::Create("McEmitterMachine");
            go->transform()->SetPosition({0, 3.3f, 0});
            MeshObject("Body", "ScenePrefab/Meshes/MachineBody", Color{1, 0.62f, 0.72f, 1},
                       Color{0.85f, 0.44f, 0.56f, 1}, go->transform());
            GameObject* nozzle =
                MeshObject("Nozzle", "ScenePrefab/Meshes/Nozzle", Color{0.84f, 0.87f, 0.9f, 1},
                           Color{0.56f, 0.59f, 0.66f, 1}, go->transform());
            nozzle->transform()->SetLocalPosition({0, -0.5f, 0.1f});
            auto* machine = go->AddComponent<McEmitterSetting>();
            machine->spiralCream = spiral;
            machine->InitDuration({2.5f, 2.5f, 2.5f});
            go->AddComponent<TubeShowcase>()->machine = machine;
        });
    return true;
}();
} // namespace
