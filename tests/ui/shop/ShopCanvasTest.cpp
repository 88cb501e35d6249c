// The shop scene's catalogue: cells per unlocked item padded to whole rows, the tabs' picture swap, and the
// pot choice with its "USING" label.
#include "ui/ShopCanvas.h"

#include "data/DataCenter.h"
#include "data/G.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "support/HeadlessGameTest.h"

#include <map>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::PreferenceStore;

namespace
{
// Builds the shop over a chosen set of unlocked items. What the shop reads is put in place before
// the engine is made, so saved pots, like the flags, must be written before Open or they have no
// effect on the first picture.
class Shop : public sweet::test::HeadlessGameTest
{
protected:
    /// Opens the shop with the starting items unlocked, except that of each listed type exactly the first
    /// `count` records in table order are.
    void Open(const std::map<std::string, int>& counts = {})
    {
        // The table is needed ahead of the scene, since the flags are written one per record in
        // its order.
        G::dc.Load();
        std::string flags;
        std::map<std::string, int> seen;
        for (const UnlockGoods& g : G::dc.gd->unlockGoods)
        {
            auto it = counts.find(g.type);
            // For a listed type the counter alone decides: with {"PopsiclePot", 2} the records see
            // 0, 1, 2 and so on, and the first two are below 2. A count of 0 therefore locks even
            // the starting items of that type. Types not listed keep the items with unlockOrder 0.
            bool isUnlock = it == counts.end() ? g.unlockOrder == 0 : seen[g.type]++ < it->second;
            flags += isUnlock ? "1," : "0,";
        }
        PreferenceStore::SetString(G::UNLOCK_IS, flags);
        MakeEngine();
        ASSERT_TRUE(engine->LoadSceneNow("ShopScene"));
        Frames(1);
        ASSERT_NE(ShopCanvas::instance, nullptr);
    }
    ShopCanvas& shop() const { return *ShopCanvas::instance; }
    // Gives an empty string for a missing object, image or sprite, so a comparison fails with a
    // readable message instead of a crash.
    static std::string Picture(const GameObject* go)
    {
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : std::string();
    }
    static float Height(const GameObject* go)
    {
        // Ensure takes a mutable object, hence the cast.
        return engine::RectTransform::Ensure(const_cast<GameObject*>(go))->sizeDelta().y;
    }
    /// The two pictures of a tab, in drawing order.
    static std::string Order(const engine::Button* tab)
    {
        // The second child is drawn over the first, so a swap of the two shows as the reversed
        // pair of names.
        return tab->transform()->GetChild(0)->gameObject()->name + "," +
               tab->transform()->GetChild(1)->gameObject()->name;
    }
    /// The cells of a grid that carry a picture, by their background.
    static std::vector<std::string> Backgrounds(const GameObject* grid)
    {
        // Each child gives one entry, with an empty string where there is no picture, so an index
        // here is also the cell's index in the grid.
        std::vector<std::string> out;
        for (engine::Transform* c : grid->transform()->children())
            out.push_back(Picture(c->gameObject()));
        return out;
    }
    // Finds the icon at any depth below the grid, or gives null. The icon's parent is the cell,
    // which is what the label tests compare with.
    static GameObject* Icon(const GameObject* grid, const std::string& name)
    {
        engine::Transform* t = grid->transform()->FindDeep(name);
        return t ? t->gameObject() : nullptr;
    }
};

// Cells padded to whole rows; grid and section rows x row height + 80 high; "Box" grown by each section + 60.
TEST_F(Shop, GridsArePaddedToWholeRowsAndThePageStacksItsSections)
{
    struct Case
    {
        int crusts; // unlocked crusts (grid 1, 4 columns, rows of 170)
        int cells;
        float height;
    };
    // Five crusts need two rows of four: 8 cells and 2 x 170 + 80 = 420. With no crust there are
    // no rows and the 80 remains.
    const Case cases[] = {{0, 0, 80}, {1, 4, 250}, {4, 4, 250}, {5, 8, 420}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.crusts) + " crusts");
        // The old engine and its saved values go first, so each case starts from an empty store.
        engine.reset();
        PreferenceStore::OpenInMemory();
        Open({{"TaiyakiTasteOut", c.crusts}, {"PopsiclePot", 4}});
        GameObject* crusts = shop().pack[1];
        ASSERT_NE(crusts, nullptr);
        EXPECT_EQ(crusts->transform()->childCount(), c.cells);
        EXPECT_FLOAT_EQ(Height(crusts), c.height);
        EXPECT_FLOAT_EQ(Height(crusts->transform()->parent()->gameObject()), c.height) << "its section";
        // 4 pots in a 3-column grid: 6 cells, two rows of 262.
        GameObject* pots = shop().pack[5];
        EXPECT_EQ(pots->transform()->childCount(), 6);
        // 2 x 262 + 80 = 604.
        EXPECT_FLOAT_EQ(Height(pots), 604);
        // The flavour page's box holds its three sections and a gap after each.
        float expectedBox = 0;
        // The other two sections hold whatever the starting items give, so their heights are read
        // from the scene instead of being written down here.
        for (int i = 0; i < 3; ++i)
            expectedBox += Height(shop().pack[static_cast<size_t>(i)]) + 60;
        // From the grid up: its section, then the box that stacks the sections.
        GameObject* box = crusts->transform()->parent()->parent()->gameObject();
        EXPECT_EQ(box->name, "Box");
        EXPECT_FLOAT_EQ(Height(box), expectedBox);
    }
}

TEST_F(Shop, TabsSwapTheirPicturesOnlyWhenTheTabChanges)
{
    Open();
    engine::Button* tabs[3] = {shop().tasteButton, shop().ShapeButton, shop().MouldButton};
    for (engine::Button* t : tabs)
        ASSERT_NE(t, nullptr);
    // Both orders are taken from the opened shop, where tab 0 is active, so the test does not
    // depend on the names of the pictures.
    const std::string active = Order(tabs[0]), inactive = Order(tabs[1]);
    // If the two were equal, the comparisons below would prove nothing.
    ASSERT_NE(active, inactive);
    EXPECT_EQ(Order(tabs[2]), inactive);

    // A change of tab flips the pictures rather than setting them, so handling this call as a
    // change would leave the visible tab looking inactive.
    shop().ShowPanel(0); // the tab already shown
    EXPECT_EQ(Order(tabs[0]), active);
    EXPECT_EQ(Order(tabs[1]), inactive);
    EXPECT_TRUE(shop().tastePanel->activeSelf());

    shop().ShowPanel(1);
    // Going from 0 to 1 flips tabs 0 and 1; going from 1 to 2 flips tab 1 back and tab 2 over. Tab
    // 1 ends where it began, and tab 2 alone looks active.
    shop().ShowPanel(2); // 1 -> 2 swaps each of the two once
    EXPECT_EQ(Order(tabs[0]), inactive);
    EXPECT_EQ(Order(tabs[1]), inactive);
    EXPECT_EQ(Order(tabs[2]), active);
    EXPECT_TRUE(shop().mouldPanel->activeSelf());
    EXPECT_FALSE(shop().shapePanel->activeSelf());
    EXPECT_EQ(shop().panel, 2);

    shop().ShowPanel(0);
    shop().ShowPanel(1);
    shop().ShowPanel(0); // 0 -> 1 -> 0 restores
    EXPECT_EQ(Order(tabs[0]), active);
    EXPECT_EQ(Order(tabs[1]), inactive);
    EXPECT_EQ(Order(tabs[2]), inactive);
    EXPECT_TRUE(shop().tastePanel->activeSelf());
}

// The cell marked selected for each saved pan: the first character names the pan; "" is pan 0.
TEST_F(Shop, TheSavedPanIsMarkedByItsFirstCharacter)
{
    struct Case
    {
        const char* saved;
        int selectedCell; // -1: none
    };
    // "x" is no digit and 9 lies beyond the five pans, so both leave the grid without a mark
    // instead of falling back to pan 0.
    const Case cases[] = {{"", 0},         {"0", 0},         {"0_kaoguo", 0},
                          {"3_kaoguo", 3}, {"x_kaoguo", -1}, {"9_kaoguo", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("saved \"") + c.saved + "\"");
        engine.reset();
        PreferenceStore::OpenInMemory();
        Log::Clear();
        // For the empty case the key is not written at all, so it stands for a player who has not
        // chosen a pan yet.
        if (*c.saved) PreferenceStore::SetString(G::TAIYAKI_POT, c.saved);
        Open({{"TaiyakiPot", 5}});
        std::vector<std::string> cells = Backgrounds(shop().pack[6]);
        // Five pans are padded to six cells; the last one is padding and must not be marked
        // either.
        ASSERT_EQ(cells.size(), 6u);
        // Compares two truth values per cell, so a second marked cell fails as surely as a missing
        // one. With -1 no cell may be marked.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(cells[static_cast<size_t>(k)] == "ShopPrefab/bg_2_selection", k == c.selectedCell)
                << "cell " << k;
        bool isLabelled = shop().SelectedTaiyakis->gameObject()->activeSelf();
        EXPECT_EQ(isLabelled, c.selectedCell >= 0) << "no cell, no USING label";
        if (isLabelled)
        {
            EXPECT_EQ(shop().SelectedTaiyakis->transform()->parent(),
                      shop().pack[6]->transform()->GetChild(c.selectedCell));
        }
        EXPECT_EQ(PreferenceStore::GetString(G::TAIYAKI_POT), c.saved) << "nothing rewrites the saved pan";
    }
}

TEST_F(Shop, PressingAPotSavesItsNumberAndMovesTheLabel)
{
    Open({{"PopsiclePot", 2}, {"TaiyakiPot", 2}, {"CyclonePot", 2}});
    shop().ShowPanel(2);
    GameObject* pink = Icon(shop().pack[5], "popsicle_pot_1");
    ASSERT_NE(pink, nullptr);
    ASSERT_TRUE(pink->GetComponent<engine::Button>()->CanClick());
    pink->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(PreferenceStore::GetInt(G::POPSICLE_POT), 1);
    // The label is moved by giving it a new parent, the cell that holds the pressed icon.
    EXPECT_EQ(shop().SelectedPopsicle->transform()->parent(), pink->transform()->parent());
    EXPECT_EQ(Backgrounds(shop().pack[5]).at(1), "ShopPrefab/bg_2_selection");
    EXPECT_EQ(Backgrounds(shop().pack[5]).at(0), "ShopPrefab/bg_2_nor");
    EXPECT_EQ(Backgrounds(shop().pack[5]).at(2), "ShopPrefab/bg_2_locking") << "padding keeps its picture";

    // The selected pot pressed again writes the same value; the label stays where it is.
    PreferenceStore::SetInt(G::POPSICLE_POT, 7);
    // Called directly, with 7 planted in the store: reading 1 afterwards shows that the value is
    // written even though the choice has not changed.
    shop().Pot(pink);
    EXPECT_EQ(PreferenceStore::GetInt(G::POPSICLE_POT), 1);
    EXPECT_EQ(shop().SelectedPopsicle->transform()->parent(), pink->transform()->parent());
    auto* label = engine::RectTransform::Ensure(shop().SelectedPopsicle->gameObject());
    // Checked after the repeated press, so an offset added on each press would show here.
    EXPECT_EQ(label->anchoredPosition(), shop().selectedPosition);

    shop().Pot(Icon(shop().pack[6], "taiyaki_pot_1"));
    // The pan is saved as text starting with its number, matching the first character read when
    // the shop opens; the other two pots are saved as plain integers.
    EXPECT_EQ(PreferenceStore::GetString(G::TAIYAKI_POT), "1_kaoguo");
    shop().Pot(Icon(shop().pack[7], "cyclone_pot_1"));
    EXPECT_EQ(PreferenceStore::GetInt(G::CYCLONE_POT), 1);
}

TEST_F(Shop, APotPictureWithoutItsNumberSelectsNothing)
{
    Open({{"PopsiclePot", 2}});
    GameObject* pink = Icon(shop().pack[5], "popsicle_pot_1");
    ASSERT_NE(pink, nullptr);
    // The object keeps its name and just the sprite changes, so the error below shows that the
    // number is read from the sprite's name.
    pink->GetComponent<engine::Image>()->SetSprite("ShopPrefab/cell_empty");
    Log::Clear();
    shop().Pot(pink);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "does not end in the pot's number"));
    // No value at all may be written, not even 0, which could pass for a real choice.
    EXPECT_FALSE(PreferenceStore::HasKey(G::POPSICLE_POT));
    EXPECT_EQ(Backgrounds(shop().pack[5]).at(0), "ShopPrefab/bg_2_selection") << "the old choice still shows";
    // Nothing was saved, so the shop opened with pot 0 marked, and the refused press leaves the
    // label there.
    EXPECT_EQ(shop().SelectedPopsicle->transform()->parent(), shop().pack[5]->transform()->GetChild(0));
}

TEST_F(Shop, ASavedPotWithoutACellShowsNoLabel)
{
    PreferenceStore::SetInt(G::POPSICLE_POT, 3); // locked
    PreferenceStore::SetInt(G::CYCLONE_POT, 99); // no such pot
    Open();
    EXPECT_FALSE(shop().SelectedPopsicle->gameObject()->activeSelf());
    EXPECT_FALSE(shop().SelectedCyclone->gameObject()->activeSelf());
    // The pan has no saved value and falls back to pan 0. It serves as the counterpart: labels do
    // show when their cell exists.
    EXPECT_TRUE(shop().SelectedTaiyakis->gameObject()->activeSelf());
    for (const std::string& cell : Backgrounds(shop().pack[5]))
        EXPECT_NE(cell, "ShopPrefab/bg_2_selection");
    // Opening the shop must not replace a choice it cannot show.
    EXPECT_EQ(PreferenceStore::GetInt(G::POPSICLE_POT), 3);
    EXPECT_EQ(PreferenceStore::GetInt(G::CYCLONE_POT), 99);
}
} // namespace
