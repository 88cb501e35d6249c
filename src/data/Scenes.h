#pragma once

/// Names of the game's scenes.
class Scenes
{
public:
    Scenes() = delete;
    static constexpr const char* INDEX_SCENE = "IndexScene";
    static constexpr const char* LUCK_SCENE = "LuckScene";
    static constexpr const char* SHOP_SCENE = "ShopScene";
};
