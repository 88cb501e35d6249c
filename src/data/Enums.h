#pragma once

// The small enums shared across the game, with their numbers fixed (saved values and the game data use
// the numbers) and a name function for logs and the headless dump.

enum class TargetFood
{
    Popsicle = 0,
    SnapperBake = 1,
    McFlurry = 2,
    ConeIceCream = 3
};

enum class WaterType
{
    PopsicleWater = 0,
    SnapperTasteOut = 1,
    SnapperTasteIn = 2,
    McFlurryTaste = 3
};

enum class GamePhase
{
    Prepare = 0,
    StartOpenMould = 1,
    ChooseModel = 2,
    ChooseWater = 3,
    Waiting = 4,
    PourWater = 5,
    MakeCurveConeIceCream = 6,
    AddSeasoning = 7,
    AddMcSeasoning = 8,
    McShaking = 9,
    McChooseGlass = 10,
    McChooseSpoon = 11,
    McLocateSpoon = 12,
    CloseMould = 13,
    Freezing = 14,
    InsertWood = 15,
    FinishOpenMould = 16,
    AddCuiPi = 17,
    StartOpenSnapperBakeMould = 18,
    SliceSnapperBake = 19
};

enum class PotType
{
    Popsicle = 0,
    Taiyaki = 1,
    CyclonePot = 2
};

enum class TurntableType
{
    SmallTurntable = 0,
    BigTurntable = 1
};

enum class Expression
{
    Sad = 0,
    Idle = 1,
    Happy = 2,
    Wink = 3,
    Shock = 4,
    Angery = 5
};

enum class CelebrationType
{
    Good = 0,
    Great = 1,
    Perfect = 2,
    Fail = 3
};

enum class ShowAdPlan
{
    FirstPlan = 0,
    SecondPlan = 1
};

enum class AudioEffectGroup
{
    Freezing = 0,
    Squeeze = 1,
    Steam = 2
};

enum class UpgradeBtnTag
{
    enable = 0,
    disable = 1,
    free = 2
};

enum class CoinAniType
{
    Horizontal = 0,
    Vertical = 1,
    DiagonalLeft = 2,
    DiagonalRight = 3
};

// Names as written in the game's code; "?" for a number outside the enum.
const char* TargetFoodName(TargetFood value);
const char* WaterTypeName(WaterType value);
const char* GamePhaseName(GamePhase value);
const char* PotTypeName(PotType value);
const char* TurntableTypeName(TurntableType value);
const char* ExpressionName(Expression value);
const char* CelebrationTypeName(CelebrationType value);
const char* ShowAdPlanName(ShowAdPlan value);
const char* AudioEffectGroupName(AudioEffectGroup value);
const char* UpgradeBtnTagName(UpgradeBtnTag value);
const char* CoinAniTypeName(CoinAniType value);

// Whether a number read from content or saved progress is one of the enum's values.
constexpr bool IsTargetFood(int value)
{
    return value >= 0 && value <= 3;
}
constexpr bool IsWaterType(int value)
{
    return value >= 0 && value <= 3;
}
constexpr bool IsGamePhase(int value)
{
    return value >= 0 && value <= 19;
}
constexpr bool IsPotType(int value)
{
    return value >= 0 && value <= 2;
}
constexpr bool IsTurntableType(int value)
{
    return value >= 0 && value <= 1;
}
