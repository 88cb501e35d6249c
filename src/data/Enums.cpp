/*
 * Turns enum values into names for logs and dumps. Each public function hands its own table to
 * NameOf, which uses the enum's number as the index, so a table must list its names in the numeric
 * order given in the header. The compiler doesn't check this: a name left out in the middle shifts
 * the later ones, and one left out at the end yields "?". The returned pointers are to string
 * literals, so callers never free them.
 */
#include "data/Enums.h"

#include <cstddef>

namespace
{
// N is deduced from the array reference, so the bound follows the table's length without a
// separate count.
template <class E, size_t N> const char* NameOf(E value, const char* const (&names)[N])
{
    auto i = static_cast<int>(value);
    // The sign is tested before the cast, since a negative number would become a huge size_t. With
    // the three names of PotType, 2 gives "CyclonePot" and 3 gives "?".
    return i >= 0 && static_cast<size_t>(i) < N ? names[i] : "?";
}
} // namespace

const char* TargetFoodName(TargetFood value)
{
    static const char* const names[] = {"Popsicle", "SnapperBake", "McFlurry", "ConeIceCream"};
    return NameOf(value, names);
}

const char* WaterTypeName(WaterType value)
{
    static const char* const names[] = {"PopsicleWater", "SnapperTasteOut", "SnapperTasteIn",
                                        "McFlurryTaste"};
    return NameOf(value, names);
}

const char* GamePhaseName(GamePhase value)
{
    // Twenty names for 0 to 19, so 14 gives "Freezing". A new phase needs its enumerator, its name
    // here and a higher limit in IsGamePhase, which is written out separately.
    static const char* const names[] = {"Prepare",
                                        "StartOpenMould",
                                        "ChooseModel",
                                        "ChooseWater",
                                        "Waiting",
                                        "PourWater",
                                        "MakeCurveConeIceCream",
                                        "AddSeasoning",
                                        "AddMcSeasoning",
                                        "McShaking",
                                        "McChooseGlass",
                                        "McChooseSpoon",
                                        "McLocateSpoon",
                                        "CloseMould",
                                        "Freezing",
                                        "InsertWood",
                                        "FinishOpenMould",
                                        "AddCuiPi",
                                        "StartOpenSnapperBakeMould",
                                        "SliceSnapperBake"};
    return NameOf(value, names);
}

const char* PotTypeName(PotType value)
{
    // Number 1 is "Taiyaki" here but "SnapperBake" in TargetFoodName, so the two name sets aren't
    // interchangeable.
    static const char* const names[] = {"Popsicle", "Taiyaki", "CyclonePot"};
    return NameOf(value, names);
}

const char* TurntableTypeName(TurntableType value)
{
    static const char* const names[] = {"SmallTurntable", "BigTurntable"};
    return NameOf(value, names);
}

const char* ExpressionName(Expression value)
{
    static const char* const names[] = {"Sad", "Idle", "Happy", "Wink", "Shock", "Angery"};
    return NameOf(value, names);
}

const char* CelebrationTypeName(CelebrationType value)
{
    // Fail comes last, after Perfect, so the numbers don't rank results from worst to best.
    static const char* const names[] = {"Good", "Great", "Perfect", "Fail"};
    return NameOf(value, names);
}

const char* ShowAdPlanName(ShowAdPlan value)
{
    static const char* const names[] = {"FirstPlan", "SecondPlan"};
    return NameOf(value, names);
}

const char* AudioEffectGroupName(AudioEffectGroup value)
{
    // "Freezing" is also a GamePhase name, with number 14 there and 0 here.
    static const char* const names[] = {"Freezing", "Squeeze", "Steam"};
    return NameOf(value, names);
}

const char* UpgradeBtnTagName(UpgradeBtnTag value)
{
    static const char* const names[] = {"enable", "disable", "free"};
    return NameOf(value, names);
}

const char* CoinAniTypeName(CoinAniType value)
{
    static const char* const names[] = {"Horizontal", "Vertical", "DiagonalLeft", "DiagonalRight"};
    return NameOf(value, names);
}
