/*
 * Builds the shop's catalogue once and lets the player pick the pot of each kind. Build walks the
 * unlocked goods, puts a cell with an icon into the grid of their type, pads the grids to whole
 * rows and marks the saved pots; ShowPanel then only switches between the three finished pages. A
 * press on a pot's icon reaches Pot, which finds the grid from the icon's parents, repaints the
 * cells, saves the number and moves the "USING" label. The table kGrids, the array pack and the
 * item counts share one index from 0 to 7.
 */
#include "ui/ShopCanvas.h"

#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/GameData.h"
#include "data/L.h"
#include "data/PotNumber.h"
#include "data/SavedProgress.h"
#include "data/Scenes.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/UnlockManage.h"

#include <nlohmann/json.hpp>
#include <optional>

REGISTER_COMPONENT(ShopCanvas)

using engine::GameObject;
using engine::Log;

namespace
{
// One row of the catalogue's table: the tab page, the grid's path below that page, the goods type
// it lists, and the column count and row height that PaddedGrid turns into a size.
struct GridSpec
{
    int page; // 0 tastes, 1 shapes, 2 machines
    const char* path;
    const char* type;
    int columns;
    float rowHeight;
};

// The eight grids, by the tab page they are on.
constexpr GridSpec kGrids[8] = {
    {0, "Mask/Box/PopsiclePanel/PopsiclePack", "PopsicleTaste", 4, 170},
    {0, "Mask/Box/TaiyakiOutPanel/Pack", "TaiyakiTasteOut", 4, 170},
    {0, "Mask/Box/TaiyakiInPanel/Pack", "TaiyakiTasteIn", 4, 170},
    {1, "Mask/Box/PopsiclePanel/Pack", "PopsicleModel", 4, 170},
    {1, "Mask/Box/TaiyakiPanel/Pack", "TaiyakiModel", 4, 170},
    {2, "Mask/Box/PopsiclePanel/Pack", "PopsiclePot", 3, 262},
    {2, "Mask/Box/TaiyakiPanel/Pack", "TaiyakiPot", 3, 262},
    {2, "Mask/Box/CyclonePanel/Pack", "CyclonePot", 3, 262},
};
// Grids from this index on hold pots that can be pressed; LabelOfGrid and the switch in Pot name
// the same grids as 5, 6 and 7, so reordering kGrids means changing them too.
constexpr int kFirstPotGrid = 5;
constexpr float kPageWidth = 750;
constexpr float kSectionGap = 60;

const char* const kTasteBackground = "ShopPrefab/handbook_bg";
const char* const kPotBackground = "ShopPrefab/bg_2_nor";
const char* const kPotSelected = "ShopPrefab/bg_2_selection";
const char* const kPotLocked = "ShopPrefab/bg_2_locking";

void Caption(engine::Text* text, const char* key)
{
    if (!text) return;
    text->text = L::_(key);
    text->SetFont("Font/" + L::_("FONT"));
}

void SetPicture(GameObject* go, const std::string& path)
{
    if (auto* image = go ? go->GetComponent<engine::Image>() : nullptr) image->SetSprite(path);
}

// Returns the name of the sprite shown, from which Pot reads the pot's number; without an object,
// an image or a sprite it is empty.
std::string PictureOf(const GameObject* go)
{
    auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite ? image->sprite->name : std::string();
}

/// The cell's icon: the child that takes the press, or for tastes and shapes the first child that is no
/// label.
GameObject* IconOf(const GameObject* cell)
{
    // The "USING" label also becomes a child of the selected cell, so the test for an Image picks
    // out the icon.
    for (engine::Transform* child : cell->transform()->children())
        if (child->gameObject()->GetComponent<engine::Image>()) return child->gameObject();
    return nullptr;
}

void Resize(GameObject* go, float width, float height)
{
    if (!go) return;
    engine::RectTransform::Ensure(go)->SetSizeDelta({width, height});
}

std::string LastPart(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The initialiser registers the dump when the program's static objects are set up; the variable
// itself is not read, hence maybe_unused. While no shop exists the dump is JSON null.
[[maybe_unused]] const bool dumpRegistered = engine::Dump::Register(
    "shop",
    []
    {
        ShopCanvas* shop = ShopCanvas::instance;
        if (!shop) return nlohmann::json();
        nlohmann::json grids = nlohmann::json::array();
        for (size_t i = 0; i < shop->pack.size(); ++i)
        {
            GameObject* grid = shop->pack[i];
            nlohmann::json cells = nlohmann::json::array();
            if (grid)
                for (engine::Transform* c : grid->transform()->children())
                {
                    GameObject* icon = IconOf(c->gameObject());
                    cells.push_back({{"picture", PictureOf(c->gameObject())},
                                     {"icon", icon ? icon->name : std::string()},
                                     {"iconPicture", PictureOf(icon)}});
                }
            grids.push_back({{"type", kGrids[i].type},
                             {"path", grid ? grid->Path() : std::string()},
                             {"cells", cells},
                             {"height", grid ? engine::RectTransform::Ensure(grid)->sizeDelta().y : 0.0f}});
        }
        auto labelCell = [](engine::Text* label) -> nlohmann::json
        {
            if (!label || !label->gameObject()->activeSelf()) return nullptr;
            engine::Transform* parent = label->transform()->parent();
            return parent ? parent->gameObject()->Path() : std::string();
        };
        return nlohmann::json{{"panel", shop->panel},
                              {"grids", grids},
                              {"using",
                               {{"PopsiclePot", labelCell(shop->SelectedPopsicle)},
                                {"TaiyakiPot", labelCell(shop->SelectedTaiyakis)},
                                {"CyclonePot", labelCell(shop->SelectedCyclone)}}}};
    });
} // namespace

// Rounds the item count up to whole rows. Seven items in three columns give (7 + 2) / 3 * 3 = 9
// cells, so three rows, and with a row height of 262 the height is 3 * 262 + 80 = 866; no items
// give no cells and a height of 80.
ShopCanvas::GridSize ShopCanvas::PaddedGrid(int items, int columns, float rowHeight)
{
    GridSize size;
    // Keeps the divisions below from dividing by zero.
    if (columns < 1) columns = 1;
    size.cells = items <= 0 ? 0 : (items + columns - 1) / columns * columns;
    int rows = size.cells / columns; // whole rows: the cells are padded to them
    size.height = static_cast<float>(rows) * rowHeight + 80;
    return size;
}

int ShopCanvas::GridOfType(const std::string& type)
{
    for (int i = 0; i < 8; ++i)
        if (type == kGrids[i].type) return i;
    return -1;
}

void ShopCanvas::Deserialize(engine::ComponentReader& r)
{
    r.Ref("tasteButton", tasteButton);
    r.Ref("ShapeButton", ShapeButton);
    r.Ref("MouldButton", MouldButton);
    r.Ref("SelectedPopsicle", SelectedPopsicle);
    r.Ref("SelectedTaiyakis", SelectedTaiyakis);
    r.Ref("SelectedCyclone", SelectedCyclone);
    r.Ref("T_PopsicleText", T_PopsicleText);
    r.Ref("T_TaiyakiOutText", T_TaiyakiOutText);
    r.Ref("T_TaiyakiInText", T_TaiyakiInText);
    r.Ref("S_PopsicleText", S_PopsicleText);
    r.Ref("S_TaiyakiText", S_TaiyakiText);
    r.Ref("M_PopsicleText", M_PopsicleText);
    r.Ref("M_TaiyakiText", M_TaiyakiText);
    r.Ref("M_CycloneText", M_CycloneText);
    r.Ref("tastePanel", tastePanel);
    r.Ref("shapePanel", shapePanel);
    r.Ref("mouldPanel", mouldPanel);
    r.Ref("returnButton", returnButton);
    r.Read("spriteBGObj", spriteBGObj);
}

void ShopCanvas::Awake()
{
    instance = this;
}

void ShopCanvas::OnDestroy()
{
    // Another shop may have taken over the pointer by now; only the current one may clear it.
    if (instance == this) instance = nullptr;
}

void ShopCanvas::Start()
{
    Build();
}

engine::Button* ShopCanvas::TabButton(int num) const
{
    switch (num)
    {
    case 0:
        return tasteButton;
    case 1:
        return ShapeButton;
    case 2:
        return MouldButton;
    default:
        return nullptr;
    }
}

engine::Text* ShopCanvas::LabelOfGrid(int grid) const
{
    switch (grid)
    {
    case 5:
        return SelectedPopsicle;
    case 6:
        return SelectedTaiyakis;
    case 7:
        return SelectedCyclone;
    default:
        return nullptr;
    }
}

// Moves the label into the cell that is in use; a null cell hides it instead. The same label
// object serves all pots of its kind, so no second cell can show it.
void ShopCanvas::PlaceLabel(engine::Text* label, GameObject* cell)
{
    if (!label) return;
    if (!cell)
    {
        // The saved pot has no cell (not unlocked, removed from the content): no cell says "USING".
        label->gameObject()->SetActive(false);
        return;
    }
    label->transform()->SetParent(cell->transform(), false);
    auto* rt = engine::RectTransform::Ensure(label->gameObject());
    // Both anchors are the same corner, so selectedPosition is an offset from that corner whatever
    // the cell's size.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition(selectedPosition);
    label->gameObject()->SetActive(true);
}

// The parts run in this order because each needs the one before: grids are looked up, filled and
// counted, then padded by those counts, and the labels move last, once the selected cells are
// known.
void ShopCanvas::Build()
{
    // A second run would add every listener and cell again and grow the boxes further.
    if (isBuilt_) return;
    isBuilt_ = true;
    selectedPosition = {95, -200};
    if (tasteButton) tasteButton->onClick.AddListener([this] { ShowPanel(0); });
    if (ShapeButton) ShapeButton->onClick.AddListener([this] { ShowPanel(1); });
    if (MouldButton) MouldButton->onClick.AddListener([this] { ShowPanel(2); });
    if (returnButton) returnButton->onClick.AddListener([this] { ChangeScene(); });
    panel = 0;
    if (engine::Transform* t = transform()->Find("SafeArea/shor_top_bg/PanelText"))
        panelText = t->gameObject()->GetComponent<engine::Text>();
    if (!panelText) Log::Error("Shop: no title at SafeArea/shor_top_bg/PanelText");

    Caption(panelText, "FLAVOR");
    for (engine::Text* label : {SelectedPopsicle, SelectedTaiyakis, SelectedCyclone})
        Caption(label, "USING");
    for (engine::Text* title : {T_PopsicleText, S_PopsicleText, M_PopsicleText})
        Caption(title, "POPSICLE");
    Caption(T_TaiyakiOutText, "TAIYAKI CRUST");
    Caption(T_TaiyakiInText, "TAIYAKI STUFFING");
    for (engine::Text* title : {S_TaiyakiText, M_TaiyakiText})
        Caption(title, "TAIYAKI");
    Caption(M_CycloneText, "CYCLONE");

    GameObject* pages[3] = {tastePanel, shapePanel, mouldPanel};
    for (int i = 0; i < 8; ++i)
    {
        GameObject* page = pages[kGrids[i].page];
        engine::Transform* t = page ? page->transform()->Find(kGrids[i].path) : nullptr;
        pack[static_cast<size_t>(i)] = t ? t->gameObject() : nullptr;
        if (!t) Log::Error(std::string("Shop: no grid ") + kGrids[i].path + " for " + kGrids[i].type);
    }

    UnlockManage* manage = UnlockManage::_instance;
    GameData* gd = G::dc.gd.get();
    if (!manage || !gd) Log::Error("Shop: no unlock progress to list; the shop stays empty");
    // What is in use for each kind, in the order of grids 5 to 7. The taiyaki pan is saved as text
    // and turned into a number here; the other two start from 0 when nothing is saved. An entry
    // without a number marks no cell.
    std::optional<int> selected[3] = {SavedProgress::GetInt(G::POPSICLE_POT, 0),
                                      PotNumber::SelectedPan(SavedProgress::GetString(G::TAIYAKI_POT)),
                                      SavedProgress::GetInt(G::CYCLONE_POT, 0)};
    GameObject* selectedCell[3] = {nullptr, nullptr, nullptr};
    int items[8] = {};
    if (manage && gd)
        for (const UnlockGoods& goods : gd->unlockGoods)
        {
            int g = GridOfType(goods.type);
            if (!goods.isUnlock || g < 0) continue;
            GameObject* grid = pack[static_cast<size_t>(g)];
            if (!grid) continue;
            GameObject* cell = engine::Prefab::Instantiate(spriteBGObj, grid->transform());
            GameObject* icon = cell ? engine::Prefab::Instantiate(spriteBGObj, cell->transform()) : nullptr;
            if (!icon) continue;
            // Counted only when both cell and icon exist, since the padding below is worked out
            // from this number.
            ++items[g];
            std::shared_ptr<engine::Sprite> picture = manage->GetRelevantObjectIcon(&goods)[1];
            auto* image = icon->GetComponent<engine::Image>();
            if (image) image->sprite = picture;
            auto* rt = engine::RectTransform::Ensure(icon);
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // Tastes and shapes end here without a listener, so they cannot be chosen.
            if (g < kFirstPotGrid)
            {
                SetPicture(cell, kTasteBackground);
                icon->name = LastPart(picture ? picture->name : goods.name);
                rt->SetSizeDelta({120, 120});
                rt->SetAnchoredPosition({0, 0});
                if (image) image->preserveAspect = true;
                continue;
            }
            int kind = g - kFirstPotGrid;
            const PotType potKinds[3] = {PotType::Popsicle, PotType::Taiyaki, PotType::CyclonePot};
            // The leading :: is needed because inside this class Pot means the member function.
            const ::Pot* pot = gd->potDic.Get({potKinds[kind], goods.typeId});
            icon->name = pot ? pot->iconName : LastPart(picture ? picture->name : goods.name);
            rt->SetSizeDelta({150, 150});
            rt->SetAnchoredPosition({0, 31});
            if (image) image->raycastTarget = true;
            auto* button = icon->GetComponent<engine::Button>();
            if (!button) button = icon->AddComponent<engine::Button>();
            // Captures the icon rather than a number: Pot works out the grid, the cell and the
            // number from the object itself.
            button->onClick.AddListener([this, icon] { Pot(icon); });
            // Pot saves the number read from the picture's name, while this compares the saved
            // number with typeId, so the two must agree for a chosen pot to be marked the next
            // time the shop is built.
            bool isSelected = selected[kind] && *selected[kind] == goods.typeId;
            SetPicture(cell, isSelected ? kPotSelected : kPotBackground);
            if (isSelected && !selectedCell[kind]) selectedCell[kind] = cell;
        }

    for (int i = 0; i < 8; ++i)
    {
        GameObject* grid = pack[static_cast<size_t>(i)];
        if (!grid) continue;
        GridSize size = PaddedGrid(items[i], kGrids[i].columns, kGrids[i].rowHeight);
        // Five tastes in four columns fill 8 cells, so k runs from 5 to 7 and adds three empty
        // ones. In the pot grids these look locked; elsewhere they keep the prefab's own picture.
        for (int k = items[i]; k < size.cells; ++k)
        {
            GameObject* pad = engine::Prefab::Instantiate(spriteBGObj, grid->transform());
            if (pad && i >= kFirstPotGrid) SetPicture(pad, kPotLocked);
        }
        Resize(grid, kPageWidth, size.height);
        engine::Transform* section = grid->transform()->parent();
        engine::Transform* box = section ? section->parent() : nullptr;
        if (!section || !box) continue;
        Resize(section->gameObject(), kPageWidth, size.height);
        auto* boxRect = engine::RectTransform::Ensure(box->gameObject());
        engine::Vector2 boxSize = boxRect->sizeDelta();
        // The sections of a page share one box, so its height grows with each grid: 420 for five
        // tastes plus the gap of 60 adds 480 to the height it had.
        boxRect->SetSizeDelta({boxSize.x, boxSize.y + size.height + kSectionGap});
    }

    for (int kind = 0; kind < 3; ++kind)
        PlaceLabel(LabelOfGrid(kFirstPotGrid + kind), selectedCell[kind]);
    if (shapePanel) shapePanel->SetActive(false);
    if (mouldPanel) mouldPanel->SetActive(false);
    if (tastePanel) tastePanel->SetActive(true);
}

// Pressing the tab already shown swaps the same button's pictures twice, which leaves them as they
// were.
void ShopCanvas::ShowPanel(int _num)
{
    // The second picture of a tab draws over the first; moving the first behind it swaps the look.
    for (engine::Button* tab : {TabButton(panel), TabButton(_num)})
        if (tab && tab->transform()->childCount() >= 2) tab->transform()->GetChild(0)->SetSiblingIndex(1);
    panel = _num;
    static const char* const titles[3] = {"FLAVOR", "SHAPE", "MOULD"};
    GameObject* pages[3] = {tastePanel, shapePanel, mouldPanel};
    if (_num < 0 || _num > 2) return;
    for (int i = 0; i < 3; ++i)
        if (pages[i]) pages[i]->SetActive(i == _num);
    Caption(panelText, titles[_num]);
}

// Nothing is changed until the icon has been traced to a pot grid and its picture has given a
// number; a failure of either is logged and the old choice stays.
void ShopCanvas::Pot(GameObject* _pot)
{
    engine::Transform* cell = _pot ? _pot->transform()->parent() : nullptr;
    engine::Transform* grid = cell ? cell->parent() : nullptr;
    int g = -1;
    for (int i = kFirstPotGrid; i < 8 && grid; ++i)
        if (pack[static_cast<size_t>(i)] == grid->gameObject()) g = i;
    if (g < 0)
    {
        Log::Error("Shop: " + (_pot ? _pot->Path() : std::string("a missing icon")) +
                   " is no pot of the shop");
        return;
    }
    std::string picture = PictureOf(_pot);
    std::optional<int> number = PotNumber::FromPicture(picture);
    if (!number)
    {
        // The pot's number is read from its picture; without one nothing can be saved.
        Log::Error("Shop: the pot picture \"" + picture +
                   "\" does not end in the pot's number; nothing is selected");
        return;
    }
    // Cells without an icon are padding and keep their locked picture; the others are all
    // repainted, which also clears the old choice.
    for (engine::Transform* c : grid->children())
        if (IconOf(c->gameObject())) SetPicture(c->gameObject(), c == cell ? kPotSelected : kPotBackground);
    switch (g)
    {
    case 5:
        engine::PreferenceStore::SetInt(G::POPSICLE_POT, *number);
        break;
    case 6:
        // Saved as text, number first and suffix after it, the form Build reads back through
        // SelectedPan.
        engine::PreferenceStore::SetString(G::TAIYAKI_POT,
                                           std::to_string(*number) + std::string(PotNumber::PAN_SUFFIX));
        break;
    default:
        engine::PreferenceStore::SetInt(G::CYCLONE_POT, *number);
        break;
    }
    PlaceLabel(LabelOfGrid(g), cell->gameObject());
}

void ShopCanvas::ChangeScene()
{
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
    // Stored before the load is asked for, so the level scene finds it when it starts.
    engine::PreferenceStore::SetInt(G::GAME_RESET, 1);
    if (engine::Engine::instance) engine::Engine::instance->LoadScene(Scenes::INDEX_SCENE);
}
