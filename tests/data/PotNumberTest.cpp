// The one pot number the shop reads from pictures and saved pans.
#include "data/PotNumber.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{
TEST(PotNumber, TheSavedPanSelectsByItsFirstCharacter)
{
    struct Case
    {
        const char* saved;
        std::optional<int> pan;
    };
    // A fresh install stores nothing: that is the standard pan, as "0" and "0_kaoguo" are.
    const Case cases[] = {{"", 0},
                          {"0", 0},
                          {"0_kaoguo", 0},
                          {"3_kaoguo", 3},
                          {"9", 9},
                          {"x_kaoguo", std::nullopt},
                          {"_kaoguo", std::nullopt},
                          {"-1", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PotNumber::SelectedPan(c.saved), c.pan) << '"' << c.saved << '"';
}

TEST(PotNumber, APictureNameGivesItsLastDigit)
{
    struct Case
    {
        const char* name;
        std::optional<int> pot;
    };
    const Case cases[] = {
        {"UnlockPrefab/Pot/popsicle_pot_3", 3}, {"UnlockPrefab/Pot/cyclone_pot_0", 0},
        {"UnlockPrefab/Pot/taiyaki_pot_12", 2}, {"UnlockPrefab/Pot/popsicle_pot_3_lock", std::nullopt},
        {"Placeholder", std::nullopt},          {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PotNumber::FromPicture(c.name), c.pot) << '"' << c.name << '"';
}
} // namespace
