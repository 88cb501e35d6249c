#pragma once

#include "data/G.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/LevelSceneFixture.h"
#include "ui/ChoiceRow.h"
#include "ui/TapPanel.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hudtest
{
/// The shipped content.
inline nlohmann::json Shipped()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return nlohmann::json::parse(in);
}

/// The level scene with its HUD, at a chosen level number, with the generated sprites at hand.
class HudScene : public leveltest::LevelScene
{
protected:
    void SetUp() override
    {
        LevelScene::SetUp();
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_BINARY_DIR) / "generated"});
    }

    /// Loads the level scene at level number `level` and runs its first frame (the HUD builds itself).
    void LoadAt(int level, const nlohmann::json& data = Shipped())
    {
        engine::PreferenceStore::SetInt(G::GAME_LEVEL, level);
        Load(data);
        Frames(1);
        ASSERT_NE(hud(), nullptr);
        ASSERT_NE(gm(), nullptr);
    }

    TapPanel* hud() const { return TapPanel::instance; }
    GameData& gd() const { return *G::dc.gd; }

    /// The picture names of a row's buttons.
    static std::vector<std::string> Pictures(engine::GameObject* row)
    {
        ChoiceRow r(row);
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(r.ButtonCount()));
        for (int i = 0; i < r.ButtonCount(); ++i)
            names.push_back(r.PictureName(i));
        return names;
    }
    static std::string Key(const char* prefix, int i) { return prefix + std::to_string(i); }
    /// Seeds the random generator for one repetition of a row fill.
    static void Seed(int seed) { engine::Random::InitState(static_cast<uint32_t>(seed)); }
};
} // namespace hudtest
