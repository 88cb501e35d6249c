// One frame of the sundae's topping stage as the game runs it: three tastes of cream (1,050 particles)
// in the cup, 100 grains shaken out and settling under physics, the bottle following a held finger.

#include "data/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/EngineSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "level/GameManager.h"
#include "popsicle/PourEmitter.h"
#include "sundae/McCupSetting.h"
#include "sundae/SundaeStages.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
constexpr float kFrame = 1.0f / 30.0f;

/// A sundae level of three tastes played to the bottles, the cream laid in the cup directly.
struct ToppingScene
{
    std::unique_ptr<engine::Engine> engine;
    std::filesystem::path dir;
    int grains = 0;
    int particles = 0;

    ToppingScene()
    {
        engine::Log::SetEcho(false);
        engine::PreferenceStore::OpenInMemory();
        engine::Resources::SetSearchPaths({SWEET_RESOURCE_DIR, SWEET_GENERATED_DIR});
        engine::Random::InitState(1);
        std::ifstream in(std::string(SWEET_RESOURCE_DIR) + "/data/game_data.json");
        nlohmann::json d = nlohmann::json::parse(in);
        d["globalLevelDatas"][0]["type"] = 2;
        d["globalLevelDatas"][0]["levelDatasId"] = 5; // three tastes "1,8,2"
        d["adsConfig"]["masterSwitch"] = 0;
        dir = std::filesystem::temp_directory_path() / "sundae_topping_bench";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "game_data.json") << d.dump();
        DataCenter::SetOverrideFile(dir / "game_data.json");
        engine = std::make_unique<engine::Engine>();
        engine::EngineSetup::InstallAll(*engine, true);
        engine->LoadSceneNow("IndexScene");
        Frames(130);
        GameManager* gm = GameManager::instance;
        gm->StartOpenMould();
        Frames(25);
        // Each taste's emitter, filled with its 350 particles inside the cup's walls.
        SundaeStages& st = *gm->Sundae();
        engine::Vector3 cup = st.cup->transform()->position();
        for (int taste = 0; taste < 3; ++taste)
        {
            gm->ChooseWaterButtonOnClick(taste);
            Frames(1);
            auto* pour = gm->curEmitter->GetComponent<PourEmitter>();
            engine::FluidActor* actor = pour->Actor();
            for (int k = 0; k < 350; ++k)
            {
                float a = 2.39996f * static_cast<float>(k + 350 * taste);
                float r = 0.33f * std::sqrt(static_cast<float>(k % 50) / 50.0f);
                float y = 0.1f + 0.06f * static_cast<float>(k / 50) + 0.42f * static_cast<float>(taste);
                actor->AddParticle(cup + engine::Vector3{r * std::cos(a), y * 0.45f, r * std::sin(a)}, {},
                                   engine::Color::white());
            }
            gm->pourTime = 3.1f;
            gm->isFirstPourWater = true;
            gm->PourWaterUp();
            Frames(35);
        }
        gm->AddSeasoning();
        Frames(30);
        st.SelectBottle(0);
        Frames(26);
        // The finger rests over the cup; the stage never ends on its own here.
        gm->AddMcSeasoningCount = 1 << 20;
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(cup + engine::Vector3{0, 0.9f, 0});
        engine::Input::SetPointer({s.x, s.y});
        engine::Input::SetButton(0, true);
        while (static_cast<int>(gm->mcSeasonings.size()) < 100)
            Frames(1);
        // No more grains from here: every frame shakes and settles these 100.
        gm->intervalMcSeasoning = -1e9f;
        grains = static_cast<int>(gm->mcSeasonings.size());
        for (const auto& a : gm->os->Actors())
            particles += a->ActiveParticleCount();
        Frames(30);
    }
    ~ToppingScene()
    {
        engine::Input::Reset();
        engine.reset();
        DataCenter::SetOverrideFile({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine->Step(kFrame);
    }
};

void BM_SundaeToppingFrame(benchmark::State& state)
{
    ToppingScene scene;
    for (auto _ : state)
        scene.engine->Step(kFrame);
    state.counters["grains"] = scene.grains;
    state.counters["particles"] = scene.particles;
}
BENCHMARK(BM_SundaeToppingFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

BENCHMARK_MAIN();
