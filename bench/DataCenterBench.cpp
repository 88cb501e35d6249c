// DataCenter::Load (read, parse, index) on the shipped game data and on a copy with ten times its rows.

#include "data/DataCenter.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
std::filesystem::path ShippedFile()
{
    return std::filesystem::path(SWEET_RESOURCE_DIR) / "data" / "game_data.json";
}

/// Every table repeated `times` times; the copies get new ids (and stages) so that each row is indexed.
std::filesystem::path ScaledFile(int times)
{
    // The factor is part of the name, so copies of different sizes do not overwrite one another.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sweet_game_data_x" + std::to_string(times) + ".json");
    std::ifstream in(ShippedFile());
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    for (auto& [table, rows] : data.items())
    {
        // Entries that are not tables are kept once, unchanged.
        if (!rows.is_array()) continue;
        nlohmann::json scaled = nlohmann::json::array();
        size_t count = rows.size();
        for (int copy = 0; copy < times; ++copy)
            for (nlohmann::json row : rows)
            {
                // Each row here is a copy, so the source stays intact for the next pass. Copy 0
                // keeps its numbers; with 50 rows each further copy is shifted by another 1500.
                // Ids stay distinct as long as those of one table span less than that shift.
                for (const char* key : {"id", "stage"})
                    if (row.contains(key) && row[key].is_number_integer())
                        row[key] = row[key].get<int>() + copy * static_cast<int>(count * 10 + 1000);
                scaled.push_back(std::move(row));
            }
        rows = std::move(scaled);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(file) << data.dump(1);
    return file;
}

size_t Rows(const GameData& gd)
{
    return gd.globalLevelDatas.size() + gd.levelDatas.size() + gd.snapperBakeLevelDatas.size() +
           gd.mcFlurryLevelDatas.size() + gd.coneIceCreamLevelDatas.size() + gd.popsicles.size() +
           gd.popsicleModels.size() + gd.unlockGoods.size() + gd.levelDegrees.size();
}

// One DataCenter is loaded again in each iteration, so later rounds include the cost of replacing
// the previous data. The override path is shared state and is cleared at the end, so it does not
// carry over into the next benchmark.
void LoadFile(benchmark::State& state, const std::filesystem::path& file)
{
    engine::Log::SetEcho(false);
    DataCenter::SetOverrideFile(file);
    DataCenter dc;
    for (auto _ : state)
    {
        bool isLoaded = dc.Load();
        benchmark::DoNotOptimize(isLoaded);
        if (!isLoaded) state.SkipWithError("the data file did not load");
    }
    // gd may be null after a failed load, which then reports zero rows.
    state.counters["main_rows"] = static_cast<double>(dc.gd ? Rows(*dc.gd) : 0);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    DataCenter::SetOverrideFile({});
}

void BM_LoadShipped(benchmark::State& state)
{
    LoadFile(state, ShippedFile());
}
BENCHMARK(BM_LoadShipped)->Unit(benchmark::kMillisecond);

void BM_LoadTenTimesTheRows(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count. The
    // static builds the big file once, outside the timed loop.
    static const std::filesystem::path file = ScaledFile(10);
    LoadFile(state, file);
}
BENCHMARK(BM_LoadTenTimesTheRows)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
