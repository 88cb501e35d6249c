#pragma once

#include "data/ContentRecords.h"
#include "engine/core/Component.h"

#include <memory>

class GameData;

/// Decides when the level scene is created whether this load is a special guest's reward level.
class RewardLevelManage : public engine::Component
{
public:
    static inline RewardLevelManage* _instance = nullptr;

    bool isRewardLevel = false;
    const RewardLevel* rewardLevel = nullptr; // a record of the game data this load read

    ~RewardLevelManage() override;
    void Awake() override;
    void OnDestroy() override;

    /// The first reward level (table order) of the saved "GameLevel" that is not the one paid last
    /// ("RewardLevelId"); sets isRewardLevel and rewardLevel.
    const RewardLevel* IsRewardLevel();

private:
    std::shared_ptr<GameData> data_; // keeps rewardLevel's record alive
};
