#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <array>
#include <string>

namespace engine
{
class Button;
class GameObject;
class Text;
} // namespace engine

/// The shop scene's page: a catalogue of what the player has unlocked in three tabs (flavours, shapes,
/// machines) and the choice of the machine each level shows. Tastes and shapes are only shown; pressing a
/// pot selects it at once. Nothing is sold here: items come from the unlock queue and the prize wheel.
class ShopCanvas : public engine::Component
{
public:
    static inline ShopCanvas* instance = nullptr;

    // The three tabs; each has two child pictures, the second drawn over the first, so their order marks
    // the tab shown.
    engine::Button* tasteButton = nullptr;
    engine::Button* ShapeButton = nullptr;
    engine::Button* MouldButton = nullptr;
    int panel = 0; // 0 flavours, 1 shapes, 2 machines
    engine::Text* panelText = nullptr;
    // The "USING" labels on the selected pot of each kind.
    engine::Text* SelectedPopsicle = nullptr;
    engine::Text* SelectedTaiyakis = nullptr;
    engine::Text* SelectedCyclone = nullptr;
    // Section titles.
    engine::Text* T_PopsicleText = nullptr;
    engine::Text* T_TaiyakiOutText = nullptr;
    engine::Text* T_TaiyakiInText = nullptr;
    engine::Text* S_PopsicleText = nullptr;
    engine::Text* S_TaiyakiText = nullptr;
    engine::Text* M_PopsicleText = nullptr;
    engine::Text* M_TaiyakiText = nullptr;
    engine::Text* M_CycloneText = nullptr;
    engine::GameObject* tastePanel = nullptr;
    engine::GameObject* shapePanel = nullptr;
    engine::GameObject* mouldPanel = nullptr;
    engine::Button* returnButton = nullptr;
    std::string spriteBGObj = "ShopPrefab/SpriteBG";
    std::array<engine::GameObject*, 8> pack{};
    engine::Vector2 selectedPosition{95, -200};

    /// Cells and height of one grid: items padded to whole rows, rows x row height + 80 for its title.
    struct GridSize
    {
        int cells = 0;
        float height = 0;
    };
    static GridSize PaddedGrid(int items, int columns, float rowHeight);
    /// The grid (0-7) that lists an unlockable type; -1 for types the shop does not list ("gameplay").
    static int GridOfType(const std::string& type);

    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Shows tab 0, 1 or 2 and swaps the pictures of the tab left and the tab shown.
    void ShowPanel(int _num);
    /// Selects the pot whose icon was pressed.
    void Pot(engine::GameObject* _pot);
    /// Back to the level, which opens as a replay.
    void ChangeScene();
    /// Whether the catalogue has been built (on the scene's first frame).
    bool IsBuilt() const { return isBuilt_; }

private:
    void Build();
    void PlaceLabel(engine::Text* label, engine::GameObject* cell);
    engine::Text* LabelOfGrid(int grid) const;
    engine::Button* TabButton(int num) const;
    bool isBuilt_ = false;
};
