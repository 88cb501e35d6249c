#pragma once

#include <array>
#include <string>

class GameData;
struct UnlockGoods;

/// Where an unlockable's two pictures live: [locked, unlocked] resource paths, both empty for a type
/// without pictures or a record naming a taste or pot that does not exist (see MissingWhat).
struct UnlockPictures
{
    static std::array<std::string, 2> Paths(const GameData& gd, const UnlockGoods& goods);
    /// "taste" or "pot" when the record names one that does not exist, else empty.
    static std::string MissingWhat(const GameData& gd, const UnlockGoods& goods);
};
