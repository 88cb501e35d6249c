/*
 * Takes a pot number from one end of a text; an empty picture name gives nothing, while an empty
 * saved pan means pan 0.
 */
#include "data/PotNumber.h"

namespace
{
std::optional<int> Digit(char c)
{
    if (c < '0' || c > '9') return std::nullopt;
    return c - '0';
}
} // namespace

std::optional<int> PotNumber::FromPicture(std::string_view pictureName)
{
    if (pictureName.empty()) return std::nullopt;
    return Digit(pictureName.back());
}

std::optional<int> PotNumber::SelectedPan(std::string_view taiyakiPot)
{
    if (taiyakiPot.empty()) return 0;
    return Digit(taiyakiPot.front());
}
