#pragma once
// A headless level scene playing sundae (or cone) levels over the shipped content, with the finger driven
// through the real mouse path.

#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "level/LevelSceneFixture.h"
#include "sundae/SundaeStages.h"

#include <cmath>
#include <fstream>

namespace sundaetest
{
inline nlohmann::json Shipped()
{
    std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
    return nlohmann::json::parse(in);
}

/// The shipped content with global level 1 playing the given recipe of a sundae (type 2) or a cone (type 3).
inline nlohmann::json WithLevel(int type, int recipe)
{
    nlohmann::json d = Shipped();
    d["globalLevelDatas"][0]["type"] = type;
    d["globalLevelDatas"][0]["levelDatasId"] = recipe;
    d["adsConfig"]["masterSwitch"] = 0;
    return d;
}

inline nlohmann::json& Recipe(nlohmann::json& d, const char* table, int id)
{
    for (nlohmann::json& r : d[table])
        if (r["id"] == id) return r;
    throw std::runtime_error("no recipe");
}

class SundaeScene : public leveltest::LevelScene
{
protected:
    void SetUp() override
    {
        LevelScene::SetUp();
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_GENERATED_DIR)});
    }
    SundaeStages& st() const { return *gm()->Sundae(); }

    /// From the first tap to the taste buttons.
    void Open(const nlohmann::json& data)
    {
        LoadToFirstTap(data);
        ASSERT_NE(gm()->Sundae(), nullptr);
        gm()->StartOpenMould();
        Seconds(0.8f);
        ASSERT_TRUE(gm()->stageHud.isTasteButtonsShown);
    }
    int ButtonOfTaste(const std::string& name) const
    {
        for (int i = 0; i < 3; ++i)
            if (engine::PreferenceStore::GetString(G::GAME_TASTE_WATER + std::to_string(i)) == name) return i;
        return -1;
    }
    std::string WantedTaste(int index) const
    {
        const std::vector<int>* order = gm()->levelData->TasteOrders();
        return G::dc.gd->FindTaste(WaterType::McFlurryTaste, (*order)[static_cast<size_t>(index)])->tasteName;
    }
    void PickTaste(int index)
    {
        int b = ButtonOfTaste(WantedTaste(index));
        ASSERT_GE(b, 0);
        gm()->ChooseWaterButtonOnClick(b);
        Frames(1);
        ASSERT_EQ(gm()->gp, GamePhase::PourWater);
    }

    // The finger, through the mouse path the driver reads every frame.
    void Point(engine::Vector2 pixels) { engine::Input::SetPointer(pixels); }
    void PointAtWorld(engine::Vector3 world)
    {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        Point({s.x, s.y});
    }
    void Down() { engine::Input::SetButton(0, true); }
    void Up()
    {
        engine::Input::SetButton(0, false);
        Frames(1);
    }
    /// Holds for the given frames (the press frame included), then lifts.
    void Hold(int frames)
    {
        Down();
        Frames(frames);
        Up();
    }
    void HoldSeconds(float seconds) { Hold(static_cast<int>(std::lround(seconds * 30))); }

    /// Pours every taste for its 3 s and a little more, then presses the move-on button.
    void PourAll()
    {
        int tastes = static_cast<int>(gm()->levelData->TasteOrders()->size());
        for (int i = 0; i < tastes; ++i)
        {
            PickTaste(i);
            HoldSeconds(3.2f);
            ASSERT_EQ(gm()->gp, GamePhase::Waiting);
            Seconds(1.1f);
        }
        ASSERT_TRUE(gm()->stageHud.isToAddSeasoningShown);
        gm()->AddSeasoning();
        Seconds(0.9f);
        ASSERT_EQ(gm()->gp, GamePhase::AddMcSeasoning);
    }
    /// Taps the bottle on the given shelf slot through the camera ray and waits for its flight.
    void TapBottle(int slot)
    {
        engine::GameObject* b = gm()->curSeasoningBottles[static_cast<size_t>(slot)];
        ASSERT_NE(b, nullptr);
        PointAtWorld(b->transform()->position() + engine::Vector3{0, -0.15f, 0});
        Hold(1);
    }
    void PointAtCup() { PointAtWorld(st().cup->transform()->position() + engine::Vector3{0, 0.9f, 0}); }
};
} // namespace sundaetest
