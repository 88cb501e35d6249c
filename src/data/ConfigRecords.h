/*
 * Plain value records for tuning, advertisement and rating settings, filled by their Read methods
 * from a RecordReader. The scalars start at zero and the lists empty, so a record that was never
 * read holds defined values.
 */
#pragma once

// The one-object configuration records of the game data.

#include <string>
#include <vector>

// A forward declaration is enough, as Read takes the reader by reference.
class RecordReader;

/// Global tuning values.
struct UserControl
{
    // The content check expects exactly two numbers here, [min, max], where both may be equal.
    std::vector<float> globalRandomOpenMouldMaxTime;
    std::vector<float> globalRandomOpenMouldFrontGoodValue;
    std::vector<float> globalRandomOpenMouldPerfectValue;
    std::vector<float> globalRandomOpenMouldBackGoodValue;
    std::vector<float> globalRandomOpenMouldEndBakeGoodValue;
    std::vector<float> globalRandomOpenMouldFailValue;
    float globalEmitterSpeed = 0;
    float globalEmitterSize = 0;
    float globalParticleScale = 0;
    float sauceFallSpeed = 0;
    float sauceCurveDuration = 0;
    int hideSnapperBakeTasteInSpeed = 0;
    int zeroStarNum = 0;
    int oneStarNum = 0;
    int twoStarNum = 0;
    int threeStarNum = 0;
    int unRepeatLevelCount = 0;
    // Checked as [min, max) with min below max, because equal bounds would leave no number to
    // draw.
    std::vector<int> singleStarGetCoinRange;
    void Read(RecordReader& r);
};

struct AdsConfig
{
    int masterSwitch = 0;
    int switchAdsPlanDays = 0;
    int switchAdsPlanLevel = 0;
    std::vector<int> firstPlanAdLevel;
    int secondPlanIntervalLevel = 0;
    int retryLevelCount = 0;
    int clickbuttonCount = 0;
    int noOperateOnline = 0;
    int upgradAdsOnline = 0;
    void Read(RecordReader& r);
};

struct RateGameConfig
{
    int masterSwitch = 0;
    std::vector<int> displayLevels;
    void Read(RecordReader& r);
};

/// Declared in the data but never filled from the file nor read.
struct PushMessage
{
    std::string alertAction;
    std::string alertBody;
    std::vector<int> time;
};
