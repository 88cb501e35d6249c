#pragma once

#include <optional>
#include <string_view>

/// The one pot number the turntable, the shop and the level agree on: a single digit (0-9). The shop
/// reads it from the last character of a pot's picture name and from the first character of the saved
/// pan; the level shows the machine with that child index.
class PotNumber
{
public:
    /// The digit a pot picture's name ends in ("UnlockPrefab/Pot/popsicle_pot_3" gives 3); nothing when
    /// the name does not end in a digit.
    static std::optional<int> FromPicture(std::string_view pictureName);
    /// The pan a saved "Taiyaki_Pot" selects: "" is the standard pan 0 (a fresh install), otherwise the
    /// first character's digit ("3_kaoguo" gives 3); nothing when it starts with no digit.
    static std::optional<int> SelectedPan(std::string_view taiyakiPot);
    /// What follows the pan's digit in a saved "Taiyaki_Pot" ("3_kaoguo"), and in its texture's name.
    static constexpr std::string_view PAN_SUFFIX = "_kaoguo";
};
