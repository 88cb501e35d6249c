// Every region of a level poured through the real emitters into the mould: the liquid stays in the
// mould's cavity, and each region's colour gathers in its own part and meets the one poured before it.
#include "data/G.h"
#include "engine/core/GameObject.h"
#include "engine/fluid/FluidActor.h"
#include "engine/fluid/FluidSolver.h"
#include "level/LevelSceneFixture.h"
#include "popsicle/ModelController.h"
#include "popsicle/PourEmitter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>

using engine::PreferenceStore;
using engine::Vector3;
using leveltest::LevelScene;
using nlohmann::json;

namespace
{
struct PourCase
{
    int recipe;
    int mouldId;
    int regions;
    friend void PrintTo(const PourCase& c, std::ostream* os) { *os << "recipe " << c.recipe; }
};

class PourCavity : public LevelScene, public testing::WithParamInterface<PourCase>
{
protected:
    void SetUp() override
    {
        LevelScene::SetUp();
        // The moulds' meshes and region maps come from the asset generator.
        engine::Resources::SetSearchPaths({std::filesystem::path(SWEET_SOURCE_DIR) / "resources",
                                           std::filesystem::path(SWEET_GENERATED_DIR)});
    }

    /// The shipped content with global level 1 playing the recipe, advertisements off.
    static json WithRecipe(int recipe)
    {
        std::ifstream in(std::string(SWEET_SOURCE_DIR) + "/resources/data/game_data.json");
        json d = json::parse(in);
        d["globalLevelDatas"][0]["levelDatasId"] = recipe;
        d["adsConfig"]["masterSwitch"] = 0;
        return d;
    }

    int ButtonWith(const std::string& keyPrefix, const std::string& value)
    {
        for (int i = 0; i < 3; ++i)
            if (PreferenceStore::GetString(keyPrefix + std::to_string(i)) == value) return i;
        return -1;
    }

    /// Opens the box, picks the level's mould and pours every region with the wanted taste, each a little
    /// past its time, as a player holding the finger down would.
    void PourEveryRegion(const PourCase& c)
    {
        LoadToFirstTap(WithRecipe(c.recipe));
        gm()->StartOpenMould();
        Seconds(0.5f);
        int mould = -1;
        for (int i = 0; i < 3; ++i)
            if (PreferenceStore::GetInt(G::GAME_MODEL_ID + std::to_string(i)) == c.mouldId) mould = i;
        ASSERT_GE(mould, 0);
        gm()->ChooseModelButtonOnClick(mould);
        Seconds(1.2f);
        ASSERT_NE(gm()->modelController, nullptr);
        ASSERT_EQ(static_cast<int>(gm()->EmitterTimes.size()), c.regions);
        for (int r = 0; r < c.regions; ++r)
        {
            SCOPED_TRACE(r);
            ASSERT_TRUE(gm()->stageHud.isTasteButtonsShown);
            int taste = ButtonWith(G::GAME_TASTE_WATER, PreferenceStore::GetString(G::GMAE_CUR_TASTE_WATER));
            ASSERT_GE(taste, 0);
            gm()->ChooseWaterButtonOnClick(taste);
            Seconds(0.4f);
            ASSERT_EQ(gm()->gp, GamePhase::PourWater);
            gm()->ControlStart({});
            for (float t = 0; t < gm()->EmitterTimes[static_cast<size_t>(r)] + 0.1f; t += kFrame)
            {
                gm()->ControlMove({});
                Frames(1);
            }
            // Where the stream came from, in the mould's frame.
            engine::Transform* f = gm()->modelController->transform();
            pourPoints.push_back(engine::Quaternion::Inverse(f->rotation()) *
                                 (gm()->curEmitter->transform()->position() - f->position()));
            if (gm()->gp == GamePhase::PourWater) gm()->ControlEnd({});
            ASSERT_EQ(gm()->gp, GamePhase::Waiting) << "the region is full";
            Seconds(1.1f);
        }
        ASSERT_EQ(gm()->curEmitters.size(), static_cast<size_t>(c.regions));
        Seconds(2.0f); // the liquid settles
    }

    std::vector<Vector3> pourPoints;
};

/// How far (x, z) lies outside a closed outline: 0 inside, else the distance to its nearest edge. Kept
/// apart from the solver's own outline code so that the check does not share its faults.
float OutsideBy(const std::vector<engine::Vector2>& outline, float x, float z)
{
    bool isInside = false;
    float nearest = 1e9f;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    {
        engine::Vector2 a = outline[j], b = outline[i];
        if ((a.y > z) != (b.y > z) && x < a.x + (z - a.y) * (b.x - a.x) / (b.y - a.y)) isInside = !isInside;
        float ex = b.x - a.x, ez = b.y - a.y;
        float len2 = ex * ex + ez * ez;
        float k = len2 > 0 ? std::clamp(((x - a.x) * ex + (z - a.y) * ez) / len2, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, std::hypot(x - (a.x + k * ex), z - (a.y + k * ez)));
    }
    return isInside ? 0.0f : nearest;
}

/// A region's settled particles in the mould's own frame (the frame its cavity collider follows).
struct RegionLiquid
{
    int emitted = 0;
    std::vector<Vector3> local;
    float fastest = 0;
};

TEST_P(PourCavity, TheLiquidStaysInTheCavityAndEachRegionMeetsTheOneBefore)
{
    const PourCase c = GetParam();
    PourEveryRegion(c);
    if (HasFatalFailure()) return;

    const ModelController& mould = *gm()->modelController;
    engine::Transform* frame = mould.transform();
    ASSERT_NEAR(frame->lossyScale().x, 1.0f, 1e-4f) << "the mould has grown to its size";
    std::vector<engine::Vector2> outline;
    for (const Vector3& p : mould.cavityOutline)
        outline.emplace_back(p.x, p.z);
    ASSERT_GE(outline.size(), 3u) << "the mould has no cavity";
    const float radius = gm()->os->ParticleRadius();
    const float tolerance = 0.4f * radius;

    std::vector<RegionLiquid> regions(static_cast<size_t>(c.regions));
    for (int r = 0; r < c.regions; ++r)
    {
        auto* pour = gm()->curEmitters[static_cast<size_t>(r)]->GetComponent<PourEmitter>();
        ASSERT_TRUE(pour && pour->Actor());
        const engine::FluidActor& actor = *pour->Actor();
        RegionLiquid& liquid = regions[static_cast<size_t>(r)];
        liquid.emitted = actor.ParticleCount();
        for (int i = 0; i < actor.ParticleCount(); ++i)
            if (actor.IsParticleActive(i))
            {
                liquid.local.push_back(engine::Quaternion::Inverse(frame->rotation()) *
                                       (actor.ParticlePosition(i) - frame->position()));
                liquid.fastest = std::max(liquid.fastest, actor.ParticleVelocity(i).Magnitude());
            }
    }

    for (int r = 0; r < c.regions; ++r)
    {
        SCOPED_TRACE("region " + std::to_string(r));
        const RegionLiquid& liquid = regions[static_cast<size_t>(r)];
        // Each region's emitter lets out at most 252 particles (0.9 of 280).
        EXPECT_LE(liquid.emitted, 252);
        EXPECT_GT(liquid.emitted, 252 / 2) << "the region was hardly poured";
        EXPECT_EQ(static_cast<int>(liquid.local.size()), liquid.emitted) << "no particle was lost";
        EXPECT_LT(liquid.fastest, 0.5f) << "the liquid has settled";
        int outside = 0, belowFloor = 0, overRim = 0;
        for (const Vector3& p : liquid.local)
        {
            outside += OutsideBy(outline, p.x, p.z) > tolerance;
            belowFloor += p.y < mould.cavityBottom - tolerance;
            overRim += p.y > mould.cavityTop + tolerance;
        }
        EXPECT_EQ(outside, 0) << "particles outside the mould's outline";
        EXPECT_EQ(belowFloor, 0) << "particles under the mould's floor";
        EXPECT_EQ(overRim, 0) << "particles above the mould's rim";
    }

    // The regions lie side by side along the mould's x axis (the layout's parts). Liquid runs, so the
    // colours mix, but each region's colour gathers in its own part more than an even spread would put
    // there, and touches the colour poured before it.
    engine::GameObject* layout = c.regions == 1   ? mould.region0
                                 : c.regions == 2 ? mould.region1
                                                  : mould.region2;
    ASSERT_NE(layout, nullptr);
    std::vector<float> parts;
    for (engine::Transform* t : layout->transform()->children())
        parts.push_back(t->localPosition().x);
    ASSERT_EQ(parts.size(), static_cast<size_t>(c.regions));
    auto partOf = [&](const Vector3& p)
    {
        size_t best = 0;
        for (size_t q = 1; q < parts.size(); ++q)
            if (std::fabs(p.x - parts[q]) < std::fabs(p.x - parts[best])) best = q;
        return best;
    };
    for (size_t r = 0; r < regions.size(); ++r)
    {
        EXPECT_EQ(partOf(pourPoints[r]), r) << "region " << r << " is poured over another part";
        EXPECT_EQ(OutsideBy(outline, pourPoints[r].x, pourPoints[r].z), 0.0f) << "poured beside the mould";
        EXPECT_GT(pourPoints[r].y, mould.cavityTop) << "poured from above the rim";
    }
    for (size_t r = 1; r < regions.size(); ++r)
    {
        SCOPED_TRACE("region " + std::to_string(r));
        for (size_t k : {r - 1, r})
        {
            const std::vector<Vector3>& own = regions[k].local;
            size_t inPart = static_cast<size_t>(
                std::count_if(own.begin(), own.end(), [&](const Vector3& p) { return partOf(p) == k; }));
            EXPECT_GT(inPart * parts.size(), own.size()) << "region " << k << " is not gathered in its part";
        }
        float nearest = 1e9f;
        for (const Vector3& a : regions[r].local)
            for (const Vector3& b : regions[r - 1].local)
                nearest = std::min(nearest, (a - b).Magnitude());
        EXPECT_LT(nearest, 2.5f * radius) << "the colour does not meet the one poured before it";
    }
}

INSTANTIATE_TEST_SUITE_P(Moulds, PourCavity,
                         testing::Values(PourCase{1, 10, 1}, PourCase{4, 30, 2}, PourCase{8, 60, 3}),
                         [](const testing::TestParamInfo<PourCase>& info)
                         { return "Mould" + std::to_string(info.param.mouldId); });
} // namespace
