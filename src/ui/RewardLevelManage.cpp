/*
 * Matches the saved level number against the reward level table when the component wakes, and
 * keeps the outcome in isRewardLevel and rewardLevel, reachable through _instance.
 */
#include "ui/RewardLevelManage.h"

#include "data/G.h"
#include "data/GameData.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(RewardLevelManage)

RewardLevelManage::~RewardLevelManage()
{
    if (_instance == this) _instance = nullptr;
}

void RewardLevelManage::Awake()
{
    _instance = this;
    isRewardLevel = false;
    IsRewardLevel();
}

void RewardLevelManage::OnDestroy()
{
    if (_instance == this) _instance = nullptr;
}

const RewardLevel* RewardLevelManage::IsRewardLevel()
{
    if (!G::dc.gd) G::dc.Load();
    data_ = G::dc.gd;
    rewardLevel = nullptr;
    isRewardLevel = false;
    if (!data_) return nullptr;
    int level = SavedProgress::GameLevel();
    int paid = SavedProgress::GetInt(G::GAME_REWARDLEVEL_ID, 0);
    for (const RewardLevel& reward : data_->rewardLevel)
        if (reward.rLevel == level && reward.id != paid)
        {
            // Points into the table owned by data_, so the loop must bind by reference. At level
            // 10 with paid id 3, record 3 is passed over and a record 4 for level 10 is taken.
            rewardLevel = &reward;
            isRewardLevel = true;
            break;
        }
    return rewardLevel;
}
