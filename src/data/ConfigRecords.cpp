/*
 * Binds the keys of the configuration records to their members, one Field call for each, with the
 * reader doing the conversion to the member's type. The strings are the names used in the data, so
 * renaming a member is harmless while changing a string cuts the link to existing files.
 */
#include "data/ConfigRecords.h"

#include "data/RecordReader.h"

void UserControl::Read(RecordReader& r)
{
    r.Field("globalRandomOpenMouldMaxTime", globalRandomOpenMouldMaxTime);
    r.Field("globalRandomOpenMouldFrontGoodValue", globalRandomOpenMouldFrontGoodValue);
    r.Field("globalRandomOpenMouldPerfectValue", globalRandomOpenMouldPerfectValue);
    r.Field("globalRandomOpenMouldBackGoodValue", globalRandomOpenMouldBackGoodValue);
    r.Field("globalRandomOpenMouldEndBakeGoodValue", globalRandomOpenMouldEndBakeGoodValue);
    r.Field("globalRandomOpenMouldFailValue", globalRandomOpenMouldFailValue);
    r.Field("globalEmitterSpeed", globalEmitterSpeed);
    r.Field("globalEmitterSize", globalEmitterSize);
    r.Field("globalParticleScale", globalParticleScale);
    r.Field("sauceFallSpeed", sauceFallSpeed);
    r.Field("sauceCurveDuration", sauceCurveDuration);
    r.Field("hideSnapperBakeTasteInSpeed", hideSnapperBakeTasteInSpeed);
    r.Field("zeroStarNum", zeroStarNum);
    r.Field("oneStarNum", oneStarNum);
    r.Field("twoStarNum", twoStarNum);
    r.Field("threeStarNum", threeStarNum);
    r.Field("unRepeatLevelCount", unRepeatLevelCount);
    r.Field("singleStarGetCoinRange", singleStarGetCoinRange);
}

// A field added to the struct stays at its default until it gets a line here too.
void AdsConfig::Read(RecordReader& r)
{
    r.Field("masterSwitch", masterSwitch);
    r.Field("switchAdsPlanDays", switchAdsPlanDays);
    r.Field("switchAdsPlanLevel", switchAdsPlanLevel);
    r.Field("firstPlanAdLevel", firstPlanAdLevel);
    r.Field("secondPlanIntervalLevel", secondPlanIntervalLevel);
    r.Field("retryLevelCount", retryLevelCount);
    r.Field("clickbuttonCount", clickbuttonCount);
    r.Field("noOperateOnline", noOperateOnline);
    r.Field("upgradAdsOnline", upgradAdsOnline);
}

// masterSwitch is also a key of AdsConfig; the two don't clash because each record has its own
// Read.
void RateGameConfig::Read(RecordReader& r)
{
    r.Field("masterSwitch", masterSwitch);
    r.Field("displayLevels", displayLevels);
}
