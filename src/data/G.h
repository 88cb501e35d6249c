#pragma once

#include "data/DataCenter.h"
#include "engine/core/Color.h"
#include "engine/tween/TweenHandle.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class GameObject;
}

/// The program's static holder: the game data, the named constants and a few shared helpers.
class G
{
public:
    G() = delete;

    /// The game data of the current level load (Load replaces its record).
    static inline DataCenter dc;

    // Saved-progress keys.
    static constexpr const char* GAME_LEVEL = "GameLevel";
    static constexpr const char* GAME_PRICE = "GamePrice";
    static constexpr const char* GAME_COIN = "GameCoin";
    static constexpr const char* GAME_SEASONING = "GameSeasoning";
    static constexpr const char* GAME_MC_SEASONING = "GameMcSeasoning";
    static constexpr const char* GAME_PREVIOUS_LEVEL = "GamePreviousLevel";
    static constexpr const char* GAME_PREVIOUS_GLOBAL_LEVEL = "GamePreviousGlobalLevel";
    static constexpr const char* GAME_SAUCE_HEIGHT = "GameSauceHeight";
    static constexpr const char* GAME_SAUCE_TOUCH = "GameSauceTouch";
    static constexpr const char* GAME_MODEL_NAME = "GameModelName";
    static constexpr const char* GAME_MODEL_ID = "GameModelId";
    static constexpr const char* GAME_MODEL_CUR_ID = "GameModelCurId";
    static constexpr const char* GAME_CUR_LEVEL_DATA = "GameCurLevelData";
    static constexpr const char* GAME_MCFLURRY_GLASS_NAME = "GameMcFlurryGlassName";
    static constexpr const char* GAME_MCFLURRY_SPOON_NAME = "GameMcFlurrySpoonName";
    static constexpr const char* GAME_CUR_TASTE = "GameCurTaste";
    static constexpr const char* GAME_CUR_CUIPI_SCORE = "GameCurCuiPiScore";
    static constexpr const char* GAME_CUI_SKILL = "GameCurSkill";
    static constexpr const char* GAME_RESET = "GameReset";
    static constexpr const char* GAME_GUEST_ID = "GuestId";
    static constexpr const char* GAME_TASTE_WATER = "GameTasteWater";
    static constexpr const char* GAME_RESULT_STAR = "GameResultStar";
    static constexpr const char* GAME_RESULT_MODEL = "GameResultModel";
    static constexpr const char* GAME_RESULT_GLASS = "GameResultGlass";
    static constexpr const char* GAME_RESULT_SPOON = "GameResultSpoon";
    static constexpr const char* Game_RESULT_TASTE = "GameResultTaste";
    static constexpr const char* GMAE_CUR_TASTE_WATER = "GameCurTasteWater";
    static constexpr const char* FOOD_PROCEPURAL_INDEX = "FoodProcepuralIndex";
    static constexpr const char* SNAPPER_BAKE_DEGREE = "SnapperBakeDegree";
    static constexpr const char* SNAPPER_BAKE_TASTE_OUT = "SnapperBakeTasteOutName";
    static constexpr const char* SNAPPER_BAKE_TASTE_IN = "SnapperBakeTasteInName";
    static constexpr const char* POPSICLE_POT = "Popsicle_Pot";
    static constexpr const char* TAIYAKI_POT = "Taiyaki_Pot";
    static constexpr const char* CYCLONE_POT = "CyclonePot";
    static constexpr const char* UNLOCK_IS = "IsUnlock";
    static constexpr const char* UNLOCK_DEGREE = "UnlockDegree";
    static constexpr const char* UNLOCK_ORDER = "UnlockOrder";
    static constexpr const char* GAME_REWARDLEVEL_ID = "RewardLevelId";
    static constexpr const char* FIRST_LOGIN_TIME = "first_login_time";
    static constexpr const char* LOGIN_TIME = "login_time";
    static constexpr const char* FIRST_PLAN_RETRY_LEVEL_COUNT = "FirstPlanRetryLevelCount";
    static constexpr const char* SECOND_PLAN_NEXT_LEVEL_COUNT = "SecondPlanNextLevelCount";
    static constexpr const char* SECOND_PLAN_CLICK_BUTTON_COUNT = "SecondPlanClickCount";
    static constexpr const char* SCENE_UPGRADE = "SceneUpgrade";
    static constexpr const char* NO_SHOW_UPGRADE_BTN = "NoShowUpGradeBtn";
    static constexpr const char* UPGRADE_ONLINE_TIME = "UpgradeOnlineTime";
    static constexpr const char* Haptic = "Haptic";
    static constexpr const char* AUDIO = "Audio";
    static constexpr const char* SPECIAL_NPC_LEVEL = "SpecialNpcLevel";
    static constexpr const char* LANG = "Language";
    // Keys that older code spelt out where they were used; named here so every key has one spelling.
    static constexpr const char* LAST_LEVEL = "LastLevel";
    static constexpr const char* SMALL_TURNTABLE = "SmallTurntable";
    static constexpr const char* BIG_TURNTABLE = "BigTurntable";
    static constexpr const char* IS_OLDOR_ONE = "IsOldor_one";
    static constexpr const char* IS_OLDOR = "IsOldor";

    // Unlock kind names (the type texts of unlockables).
    static constexpr const char* UNLOCK_TYPE_POPSICLE_TASTE = "PopsicleTaste";
    static constexpr const char* UNLOCK_TYPE_TAIYAKI_TASTE_OUT = "TaiyakiTasteOut";
    static constexpr const char* UNLOCK_TYPE_TAIYAKI_TASTE_IN = "TaiyakiTasteIn";
    static constexpr const char* UNLOCK_TYPE_POPSICLE_SHAPE = "PopsicleModel";
    static constexpr const char* UNLOCK_TYPE_TAIYAKI_SHAPE = "TaiyakiModel";
    static constexpr const char* UNLOCK_TYPE_POPSICLE_PLAY = "PopsiclePlay";
    static constexpr const char* UNLOCK_TYPE_TAIYAKI_PLAY = "TaiyakiPlay";

    // Tween labels: a stage stops or rewinds every tween of one label at once.
    static constexpr const char* ChooseWater = "ChooseWater";
    static constexpr const char* OpenMould = "OpenMould";
    static constexpr const char* AddSeasoning = "AddSeasoning";
    static constexpr const char* SeasoningShake = "SeasoningShake";
    static constexpr const char* MainCameraMove = "MainCameraMove";
    static constexpr const char* EmitterTag = "EmitterTag";
    static constexpr const char* SauceParentUp = "SauceParentUp";
    static constexpr const char* MouldShakeRotate = "MouldShakeRotate";
    static constexpr const char* MouldShakePosition = "MouldShakePosition";

    // Other named numbers.
    static constexpr float LOW_MATCH_VALUE = 0.9f;
    static constexpr float STICK_X = 4.0f;
    static constexpr int MASTER_SWITCH_ON = 1;
    static constexpr int MASTER_SWITCH_OFF = 0;
    static constexpr int SCENE_UPGRADE_MAX_LEVEL = 4;
    static constexpr int LEVEL_START_ID = 1;
    static constexpr float FIRE_AUDIO_LENGTH = 0.7f;
    static constexpr int Language = 2;

    /// Coin and price text: plain up to 1000, then two decimals with K, M or B (1001 shows 1.00K).
    static std::string FormatNum(int num);
    /// The colour "r,g,b" (decimals with a point, alpha 1). A malformed text is a content error: it is
    /// logged and its unreadable or missing channels are 0.
    static engine::Color ColorFromString(std::string_view colorS);
    /// As ColorFromString, without logging: nothing when the text is not at least three numbers.
    static std::optional<engine::Color> TryColorFromString(std::string_view colorS);
    /// A random test that succeeds with the given probability.
    static bool Guess(float probability);
    /// Pops a panel in from scale 0 (overshooting to 1.2), or shrinks it to 0 (it stays active). A new
    /// call replaces the panel's running pop, so showing twice restarts from 0. The handle may be awaited.
    static engine::TweenHandle PanelShowAni(engine::GameObject* panel, bool isActive);
};
