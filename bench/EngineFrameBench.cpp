// The engine's cost per frame: 1,000 objects with a small per-frame component, 500 of them under
// endless tweens (moves, turns and scales), stepped at the runner's fixed 1/30 s.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The update does next to nothing, so the measured time is mostly the engine's own work for each
// object.
class Bobber : public engine::Component
{
public:
    float phase = 0.0f;
    void Update() override { phase += 0.01f; }
};

void EngineFrame(benchmark::State& state)
{
    using namespace engine;
    Log::SetEcho(false);
    auto eng = std::make_unique<Engine>();
    // Installed before any tween is created, so the steps below advance them.
    TweenManager::Install(*eng);
    const auto objectCount = static_cast<int>(state.range(0));
    const auto tweenCount = static_cast<int>(state.range(1));
    std::vector<Transform*> transforms;
    for (int i = 0; i < objectCount; ++i)
    {
        GameObject* go = GameObject::Create("Object" + std::to_string(i));
        go->AddComponent<Bobber>();
        transforms.push_back(go->transform());
    }
    for (int i = 0; i < tweenCount; ++i)
    {
        // The modulo wraps round when there are more tweens than objects. With 500 on 1000, the
        // first 500 objects get one each.
        Transform* t = transforms[static_cast<size_t>(i % objectCount)];
        // Seven lengths from 0.5 to 1.1 s spread the turning points over different frames.
        float seconds = 0.5f + static_cast<float>(i % 7) * 0.1f;
        TweenHandle h;
        // The kinds alternate, so 500 tweens make 167 moves, 167 turns and 166 scales.
        switch (i % 3)
        {
        case 0:
            h = Tween::LocalMove(t, {static_cast<float>(i % 11), 1, 0}, seconds);
            break;
        case 1:
            h = Tween::LocalRotate(t, {0, 180, 0}, seconds, RotateMode::FastBeyond360);
            break;
        default:
            h = Tween::Scale(t, 1.5f, seconds);
            break;
        }
        // Endless loops keep the load constant; a tween that ended would make later frames
        // cheaper.
        h.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    }
    eng->Step(1.0f / 30.0f); // first frame: Start hooks, tweens read their start values
    for (auto _ : state)
        eng->Step(1.0f / 30.0f);
    // Confirms that the whole run carried the intended load, since a lower count would make the
    // timing meaningless.
    if (Tween::ActiveCount() != tweenCount) state.SkipWithError("tweens died during the run");
    state.counters["tweens"] = static_cast<double>(Tween::ActiveCount());
}
} // namespace

// The second case has the same objects without tweens, so the difference between the two is the
// cost of the tweens.
BENCHMARK(EngineFrame)->Args({1000, 500})->Args({1000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
