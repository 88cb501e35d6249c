// Slicing each shipped baked cake in two along the camera's line of sight and painting its cut face from
// the model's cross-section map: what the end of a taiyaki level does in one frame.
#include "data/ModelBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/mesh/MeshSliceable.h"
#include "engine/platform/EngineSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "taiyaki/CutFacePainter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
struct Cake
{
    std::string model;
    std::string map;
};

std::vector<Cake> ShippedCakes()
{
    std::ifstream in(std::filesystem::path(SWEET_RESOURCE_DIR) / "data/game_data.json");
    nlohmann::json data = nlohmann::json::parse(in);
    std::vector<Cake> cakes;
    for (const nlohmann::json& m : data["snapperBakeModels"])
    {
        std::string name = m["modelName"];
        cakes.push_back({name, "SnapperBakePrefab/Textures/" + name.substr(5) + "_" +
                                   std::to_string(m["sectionTextureType"].get<int>())});
    }
    return cakes;
}

void BM_SliceAndPaintCake(benchmark::State& state)
{
    engine::Log::SetEcho(false);
    engine::PreferenceStore::OpenInMemory();
    engine::Resources::SetSearchPaths({SWEET_RESOURCE_DIR, SWEET_GENERATED_DIR});
    engine::Engine engine;
    engine::EngineSetup::InstallAll(engine, true);
    engine.Step(1.0f / 30);

    const Cake cake = ShippedCakes().at(static_cast<size_t>(state.range(0)));
    engine::GameObject* holder = engine::GameObject::Create("SnapperBakeParent");
    holder->transform()->SetPosition({0, 11, 1.6f});
    engine::GameObject* whole =
        engine::Prefab::Instantiate("SnapperBakePrefab/" + cake.model, holder->transform());
    auto map = engine::Resources::Load<engine::Texture2D>(cake.map);
    if (!whole || !map)
    {
        state.SkipWithError(("no cake or map for " + cake.model).c_str());
        return;
    }
    // The camera at the plate looks down the counter: the plane is vertical, across the fish's length.
    engine::Plane plane = engine::Plane::FromPointNormal(
        whole->transform()->position() + engine::Vector3{0, 0.5f, 0}, {1, 0, 0});
    const CutFacePainter::Palette palette{engine::Color::FromBytes(0xF7, 0xDF, 0xA8, 0xFF),
                                          engine::Color::FromBytes(0x7A, 0x2E, 0x2A, 0xFF),
                                          engine::Color::FromBytes(0x4E, 0x1A, 0x18, 0xFF)};
    for (auto _ : state)
    {
        state.PauseTiming();
        // A fresh whole cake each round: the slicer cuts a cake once, its parts take later cuts.
        engine::GameObject* fresh = engine::GameObject::Instantiate(whole, holder->transform());
        fresh->SetActive(true);
        auto* s = fresh->GetComponent<engine::MeshSliceable>();
        state.ResumeTiming();

        engine::SliceParts parts = s->Slice(plane);
        auto face = CutFacePainter::Paint(*map, palette);
        benchmark::DoNotOptimize(face);

        state.PauseTiming();
        if (!parts) state.SkipWithError("the plane missed the cake");
        engine::GameObject::DestroyImmediate(parts.positive);
        engine::GameObject::DestroyImmediate(parts.negative);
        engine::GameObject::DestroyImmediate(fresh);
        state.ResumeTiming();
    }
    state.SetLabel(cake.model);
}
} // namespace

BENCHMARK(BM_SliceAndPaintCake)
    ->Apply(
        [](benchmark::internal::Benchmark* b)
        {
            for (size_t i = 0; i < ShippedCakes().size(); ++i)
                b->Arg(static_cast<int64_t>(i));
        })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
