// What the player sees while the built-in player makes a popsicle: the dump's "view" tells where the
// main camera stands and where the mould, the poured liquid, the popsicle and the dip bucket appear.
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <string>

using namespace sweet::test;

namespace
{
nlohmann::json DumpAt(const TempDir& dir, int level, double seconds)
{
    std::string tag = std::to_string(level) + "_" + std::to_string(static_cast<int>(seconds * 10));
    RunResult r = RunGame({"--headless", "--autoplay", "1", "--save-dir", (dir / ("save" + tag)).string(),
                           "--pref", "GameLevel=int:" + std::to_string(level), "--seconds",
                           std::to_string(seconds), "--dump", (dir / (tag + ".json")).string()},
                          dir / (tag + ".json"));
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return r.dump;
}

/// The point lies inside the picture, with a margin of the given fraction of it.
void ExpectOnScreen(const nlohmann::json& focus, const char* what, float margin = 0.02f)
{
    ASSERT_TRUE(focus.is_object() && focus.contains("viewport")) << what;
    float x = focus["viewport"][0], y = focus["viewport"][1], depth = focus["viewport"][2];
    EXPECT_GT(depth, 0.0f) << what << " is behind the camera";
    EXPECT_TRUE(x > margin && x < 1 - margin && y > margin && y < 1 - margin)
        << what << " appears at (" << x << ", " << y << ")";
}

bool IsImageShown(const nlohmann::json& dump, const std::string& path)
{
    for (const nlohmann::json& image : dump["images"])
        if (image["path"] == path && image["alpha"].get<float>() > 0) return true;
    return false;
}
} // namespace

TEST(PopsicleView, ThePourFallsIntoTheMouldInView)
{
    TempDir dir;
    // Level 1: one region of one colour, poured from about 5.5 s.
    nlohmann::json d = DumpAt(dir, 1, 6.6);
    ASSERT_EQ(d["phase"], "PourWater");
    const nlohmann::json& view = d["view"];
    // The lens as the level scene sets it: a physical sensor fitted vertically, the 40 degree view.
    const nlohmann::json& camera = view["camera"];
    EXPECT_FLOAT_EQ(camera["farClip"].get<float>(), 100.0f);
    EXPECT_NEAR(camera["fieldOfView"].get<float>(), 40.0f, 1e-3f);
    EXPECT_EQ(camera["isPhysical"], true);
    ASSERT_EQ(camera["sensorSize"].size(), 2u);
    EXPECT_FLOAT_EQ(camera["sensorSize"][1].get<float>(), 18.66f);
    EXPECT_GT(camera["focalLength"].get<float>(), 0.0f);
    ExpectOnScreen(view["mould"], "the mould");
    ExpectOnScreen(view["liquid"], "the liquid");
    ASSERT_GT(view["liquid"]["particles"].get<int>(), 100);
    // The liquid lies in the mould's cavity, on its floor, not spilled over the box or fallen through.
    float mx = view["mould"]["position"][0], my = view["mould"]["position"][1],
          mz = view["mould"]["position"][2];
    for (int axis : {0, 2})
    {
        float centre = axis == 0 ? mx : mz, half = axis == 0 ? 0.6f : 0.35f;
        EXPECT_GT(view["liquid"]["min"][axis].get<float>(), centre - half) << "axis " << axis;
        EXPECT_LT(view["liquid"]["max"][axis].get<float>(), centre + half) << "axis " << axis;
    }
    EXPECT_GT(view["liquid"]["min"][1].get<float>(), my - 0.2f);
    EXPECT_LT(view["liquid"]["max"][1].get<float>(), my + 0.4f);
    // Once the first touch opened the box the scene-upgrade and shop buttons are gone.
    EXPECT_FALSE(IsImageShown(d, "Canvas/TapPanel/GoUpgradeBtn"));
    EXPECT_FALSE(IsImageShown(d, "Canvas/TapPanel/ShopButton"));
}

TEST(PopsicleView, TheOpenedPopsicleAndTheDipStayInView)
{
    TempDir dir;
    nlohmann::json opened = DumpAt(dir, 1, 15.0);
    ASSERT_EQ(opened["phase"], "FinishOpenMould");
    ExpectOnScreen(opened["view"]["popsicle"], "the opened popsicle");
    // The popsicle lies along the mould: its body's long side across the picture, as the cavity.
    const nlohmann::json& body = opened["view"]["popsicleBody"];
    ASSERT_TRUE(body.is_object());
    EXPECT_GT(body["max"][0].get<float>() - body["min"][0].get<float>(),
              1.5f * (body["max"][2].get<float>() - body["min"][2].get<float>()));

    // Level 5 ends with the chocolate dip: the hanging popsicle above the bucket, both in the picture.
    nlohmann::json dip = DumpAt(dir, 5, 19.4);
    ASSERT_EQ(dip["phase"], "AddCuiPi");
    ExpectOnScreen(dip["view"]["liquid"], "the chocolate");
    const nlohmann::json& hanging = dip["view"]["popsicleBody"];
    // Hanging from its stick, its face to the camera: upright, not lying flat with its thin side up.
    EXPECT_GT(hanging["max"][1].get<float>() - hanging["min"][1].get<float>(),
              2.0f * (hanging["max"][2].get<float>() - hanging["min"][2].get<float>()));
    EXPECT_GT(hanging["min"][1].get<float>(), dip["view"]["liquid"]["max"][1].get<float>())
        << "the popsicle starts above the chocolate";
}

TEST(PopsicleView, TheCoatCoversOnlyWhatWentIntoTheChocolate)
{
    TempDir dir;
    // Level 5: the built-in player dips once to the line and the popsicle is lifted back.
    nlohmann::json d = DumpAt(dir, 5, 21.0);
    const nlohmann::json& view = d["view"];
    ASSERT_EQ(d["prefs"]["GameSauceTouch"], 1);
    ASSERT_TRUE(view["coat"].is_object()) << "the coat shows after the dip";
    EXPECT_TRUE(view["coatPiece"].is_null()) << "the part cut off the coat is not drawn";
    // Hanging, the coat reaches from the tip part way up the body: not over all of it.
    float bodyLow = view["popsicleBody"]["min"][1], bodyHigh = view["popsicleBody"]["max"][1];
    float coatLow = view["coat"]["min"][1], coatHigh = view["coat"]["max"][1];
    EXPECT_LT(coatLow, bodyLow + 0.05f);
    EXPECT_LT(coatHigh, bodyHigh - 0.2f * (bodyHigh - bodyLow));
    EXPECT_GT(coatHigh, bodyLow + 0.2f * (bodyHigh - bodyLow));
}

// The coat is cut at the dip and then travels with the popsicle into the guest's hand and before the result
// camera: it keeps its size through the result and unlock panels instead of swelling with the hand's scale.
TEST(PopsicleView, TheCoatKeepsItsSizeFromTheDipToTheUnlockPanel)
{
    TempDir dir;
    auto coatScale = [](const nlohmann::json& d)
    {
        const nlohmann::json& coat = d["view"]["coat"];
        return coat.is_object() && coat.contains("scale") ? coat["scale"][0].get<double>() : -1.0;
    };
    double atDip = -1;
    for (double t = 21; t <= 27 && atDip < 0; t += 1)
        atDip = coatScale(DumpAt(dir, 5, t));
    ASSERT_GT(atDip, 0) << "no coat after the dip";
    nlohmann::json unlock;
    for (double t = 30; t <= 40; t += 1)
    {
        unlock = DumpAt(dir, 5, t);
        if (IsImageShown(unlock, "Canvas/TapPanel/ResultPanel/Card"))
        {
            EXPECT_NEAR(coatScale(unlock) / atDip, 1, 0.1) << "at the result panel, " << t << " s";
        }
        bool shown = false;
        for (const nlohmann::json& i : unlock["images"])
            shown = shown || i["path"].get<std::string>().find("UnlockPanel") != std::string::npos;
        if (shown) break;
    }
    EXPECT_NEAR(coatScale(unlock) / atDip, 1, 0.1) << "at the unlock panel";
}
