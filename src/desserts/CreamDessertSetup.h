#pragma once
// The set-up the sundae and the cone share.

class LevelDriver;

/// The four window marks, the cream machine as bottle, the topping count and list, "GameCurSkill" = 0.
void InitCreamDessert(LevelDriver& driver);
