/*
 * Puts the level driver into the starting state of a cream dessert; without a live GameScene the
 * bottle is left null.
 */
#include "desserts/CreamDessertSetup.h"

#include "data/G.h"
#include "desserts/GameScene.h"
#include "engine/prefs/PreferenceStore.h"
#include "level/LevelDriver.h"

void InitCreamDessert(LevelDriver& d)
{
    d.TakeOpenMouldWindow(true);
    d.AddMcSeasoningCount = 50;
    d.bottle = GameScene::instance ? GameScene::instance->mcEmitterMachine : nullptr;
    d.mcSeasonings.clear();
    engine::PreferenceStore::SetInt(G::GAME_CUI_SKILL, 0);
}
