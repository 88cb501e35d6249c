/*
 * Checks the game's content and returns what it finds as a list of problems, each a place and a
 * message, going on past a fault wherever the rest can still be read. CheckFiles is the widest way
 * in: it parses the data file, runs Init on the result, then passes it to the table checks, the
 * resource rules and the language comparison. The table checks live in Checker, which walks one
 * GameData and gathers problems in a shared list. Resource rules sit in a separate list filled
 * through RegisterResourceRule, so they must be registered before CheckResources runs.
 */
#include "data/ContentChecker.h"

#include "data/DataManager.h"
#include "data/G.h"
#include "data/NumberText.h"
#include "data/RegionDescription.h"
#include "data/UnlockPictures.h"
#include "engine/core/Color.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace
{
using Problems = std::vector<ContentProblem>;

// Names a row by its zero-based place in the table, so it can be found even when its id is wrong
// or repeated: index 2 of sauces gives "sauces[2]".
std::string Row(const char* table, size_t index)
{
    return std::string(table) + "[" + std::to_string(index) + "]";
}
// Adds the id to the place, as in "sauces[2] id 7". The record type needs a numeric id, which is
// why the levelDegrees checks use the shorter form and add the stage themselves.
template <class R> std::string Row(const char* table, size_t index, const R& record)
{
    return Row(table, index) + " id " + std::to_string(record.id);
}

// The leading # is demanded on top of what the parser accepts. Empty text counts as no colour, so
// a check of an optional field must test for empty before calling this.
bool IsHtmlColour(const std::string& text)
{
    engine::Color c;
    return !text.empty() && text[0] == '#' && engine::Color::TryParseHtml(text.c_str(), c);
}

/// The number after "Model" in a model name, or nothing.
std::optional<int> ModelNumber(const std::string& modelName)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. "Model12" goes on with "12" and gives 12, while "OldModel12" gives nothing.
    if (modelName.rfind("Model", 0) != 0) return std::nullopt;
    return NumberText::ParseInt(modelName.substr(5));
}

// Serves for a single run over a single GameData. The data is held by reference and must outlive
// the checker.
class Checker
{
public:
    explicit Checker(const GameData& gd) : gd_(gd) {}

    // The order of the calls is the order of the problems in the result. No check ends the run, so
    // a later one can meet rows an earlier one has already reported and must not count on their
    // ids, sizes or types being right.
    Problems Run()
    {
        CheckIdTables();
        CheckGlobalLevels();
        CheckPopsicleLevels();
        CheckTaiyakiLevels();
        CheckBakeLimits();
        CheckSundaeLevels();
        CheckConeLevels();
        CheckTastes();
        CheckModels();
        CheckSmallTables();
        CheckUnlocks();
        CheckLevelDegrees();
        CheckTurntables();
        CheckPots();
        CheckRewardLevels();
        CheckUpgrades();
        CheckConfiguration();
        // A member is not moved by a plain return, so the explicit move saves a copy of the list.
        // It leaves problems_ emptied out, so Run is not meant to be called twice.
        return std::move(problems_);
    }

private:
    void Add(const std::string& where, const std::string& message) { problems_.push_back({where, message}); }

    // Ids the game draws at random or steps through must be 1..N; every indexed id must be unique (a
    // repeated id silently hides the earlier row).
    template <class Table> void UniqueIds(const char* name, const Table& table)
    {
        // The insert fails for an id already seen, so the later row is the one reported: ids 1, 2,
        // 2 give one problem, at index 2.
        std::set<int> seen;
        for (size_t i = 0; i < table.size(); ++i)
            if (!seen.insert(table[i].id).second)
                Add(Row(name, i, table[i]), "the id is used by an earlier row");
    }
    // Looks up 1 to the number of rows among the distinct ids, whatever order the rows are in. A
    // repeat also shows as a gap, since it leaves too few distinct ids: 1, 2, 2 lacks 3. The first
    // gap ends the search, and an empty table passes.
    template <class Table> void IdsOneToN(const char* name, const Table& table)
    {
        std::set<int> ids;
        for (const auto& r : table)
            ids.insert(r.id);
        for (int k = 1; k <= static_cast<int>(table.size()); ++k)
            if (!ids.contains(k))
            {
                Add(name, "ids must run 1.." + std::to_string(table.size()) + " without gaps; " +
                              std::to_string(k) + " is missing");
                return;
            }
    }

    void CheckIdTables()
    {
        UniqueIds("globalLevelDatas", gd_.globalLevelDatas);
        IdsOneToN("globalLevelDatas", gd_.globalLevelDatas);
        // IdsOneToN accepts an empty table, so a game without levels has to be caught separately.
        if (gd_.globalLevelDatas.empty()) Add("globalLevelDatas", "there are no global levels");
        UniqueIds("levelDatas", gd_.levelDatas);
        IdsOneToN("levelDatas", gd_.levelDatas);
        UniqueIds("snapperBakeLevelDatas", gd_.snapperBakeLevelDatas);
        IdsOneToN("snapperBakeLevelDatas", gd_.snapperBakeLevelDatas);
        UniqueIds("mcFlurryLevelDatas", gd_.mcFlurryLevelDatas);
        IdsOneToN("mcFlurryLevelDatas", gd_.mcFlurryLevelDatas);
        UniqueIds("coneIceCreamLevelDatas", gd_.coneIceCreamLevelDatas);
        IdsOneToN("coneIceCreamLevelDatas", gd_.coneIceCreamLevelDatas);
        UniqueIds("coneIceCreamCurves", gd_.coneIceCreamCurves);
        UniqueIds("unlockOrders", gd_.unlockOrders);
        UniqueIds("stickShapes", gd_.stickShapes);
        UniqueIds("sauces", gd_.sauces);
        UniqueIds("material_s", gd_.material_s);
        UniqueIds("mcSeasonings", gd_.mcSeasonings);
        UniqueIds("mcGlasses", gd_.mcGlasses);
        UniqueIds("coneIceCreamGlasses", gd_.coneIceCreamGlasses);
        UniqueIds("popsicleModels", gd_.popsicleModels);
        UniqueIds("snapperBakeModels", gd_.snapperBakeModels);
        UniqueIds("mcSpoons", gd_.mcSpoons);
        UniqueIds("coneIceCreamSpoons", gd_.coneIceCreamSpoons);
        UniqueIds("popsicles", gd_.popsicles);
        UniqueIds("snapperBakeTasteOuts", gd_.snapperBakeTasteOuts);
        UniqueIds("snapperBakeTasteIns", gd_.snapperBakeTasteIns);
        UniqueIds("snapperBakeMouldLimits", gd_.snapperBakeMouldLimits);
        UniqueIds("unlockGoods", gd_.unlockGoods);
        UniqueIds("luckGoodsSmallTurntable", gd_.luckGoodsSmallTurntable);
        UniqueIds("luckGoodsBigTurntable", gd_.luckGoodsBigTurntable);
        UniqueIds("popsiclePot", gd_.popsiclePot);
        UniqueIds("taiyakiPot", gd_.taiyakiPot);
        UniqueIds("cyclonePot", gd_.cyclonePot);
        UniqueIds("rewardLevel", gd_.rewardLevel);
        UniqueIds("upgradeScene", gd_.upgradeScene);
        // Stages are keyed by their stage number. The id of such a row is a list of reward ids, so
        // UniqueIds cannot be used on it.
        std::set<int> stages;
        for (size_t i = 0; i < gd_.levelDegrees.size(); ++i)
            if (!stages.insert(gd_.levelDegrees[i].stage).second)
                Add(Row("levelDegrees", i) + " stage " + std::to_string(gd_.levelDegrees[i].stage),
                    "the stage is used by an earlier row");
    }

    void CheckGlobalLevels()
    {
        for (size_t i = 0; i < gd_.globalLevelDatas.size(); ++i)
        {
            const GlobalLevelData& g = gd_.globalLevelDatas[i];
            std::string where = Row("globalLevelDatas", i, g);
            // The number must be a known dessert before it is cast, because the cast value picks
            // the recipe table that the rest of the loop reads.
            if (!IsTargetFood(g.type))
            {
                Add(where, "type " + std::to_string(g.type) + " is not a dessert (0 to 3)");
                continue;
            }
            const auto& recipes = gd_.LevelDict(static_cast<TargetFood>(g.type));
            // A levelDatasId of 0 names no recipe but asks for a random one, which needs just a
            // table that is not empty. Any other id is looked up among the recipes of the row's
            // own dessert, so the same id can be right for one type and wrong for another.
            if (g.levelDatasId != 0 && !recipes.Contains(g.levelDatasId))
                Add(where, "levelDatasId " + std::to_string(g.levelDatasId) + " is no " +
                               TargetFoodName(static_cast<TargetFood>(g.type)) + " recipe");
            if (g.levelDatasId == 0 && recipes.empty())
                Add(where, "a random recipe is asked for, but the dessert has no recipes");
            if (g.npcId < 0) Add(where, "npcId is negative");
            // The background colour is optional: an empty text passes, and a text that is given
            // has to parse.
            if (!g.backgroundColor.empty() && !IsHtmlColour(g.backgroundColor))
                Add(where, "backgroundColor \"" + g.backgroundColor + "\" is not an HTML colour #RRGGBB");
        }
    }

    /// The taste ids of a recipe, each found under kind; reports the faults.
    std::vector<int> RecipeTastes(const std::string& where, const LevelData& level, WaterType kind)
    {
        std::vector<int> ids;
        if (level.tasteOrder.empty())
        {
            Add(where, "tasteOrder is empty");
            return ids;
        }
        for (std::string_view piece : NumberText::Split(level.tasteOrder, ','))
        {
            std::optional<int> id = NumberText::ParseInt(piece);
            if (!id)
            {
                Add(where, "tasteOrder \"" + level.tasteOrder + "\" holds \"" + std::string(piece) +
                               "\", which is not a taste id");
                // Nothing is returned instead of the ids read so far, so that callers do not
                // compare a partial count with regions or heights: "1,x,3" yields no ids, not one.
                return {};
            }
            if (!gd_.FindTaste(kind, *id))
                Add(where, "tasteOrder names taste " + std::to_string(*id) + ", which is no taste");
            // An id that is a number but names no taste is reported and still counted, so the
            // result keeps the length of the order: "1,99" yields two ids even if 99 is unknown.
            ids.push_back(*id);
        }
        return ids;
    }

    void CheckTargetIcon(const std::string& where, const LevelData& level)
    {
        if (level.targetIconName.empty()) Add(where, "targetIconName is empty");
    }

    /// front <= perfect <= back (<= end) inside 0..1.
    void CheckWindow(const std::string& where, const std::vector<float>& limit, size_t count)
    {
        // Too few fractions end the check here, because the loop below indexes up to count.
        // Fractions beyond count are not looked at.
        if (limit.size() < count)
        {
            Add(where, "openMouldLimit needs " + std::to_string(count) + " fractions, has " +
                           std::to_string(limit.size()));
            return;
        }
        for (size_t k = 0; k < count; ++k)
        {
            if (limit[k] < 0 || limit[k] > 1) Add(where, "openMouldLimit fractions must lie in 0..1");
            // Each fraction is compared with the one before it, and equal neighbours pass: 0.3,
            // 0.3, 0.6 is accepted, while 0.5, 0.4, 0.6 is reported once, for the 0.4.
            if (k > 0 && limit[k] < limit[k - 1]) Add(where, "openMouldLimit fractions must not decrease");
        }
    }

    void CheckPopsicleLevels()
    {
        for (size_t i = 0; i < gd_.levelDatas.size(); ++i)
        {
            const LevelData& level = gd_.levelDatas[i];
            std::string where = Row("levelDatas", i, level);
            CheckTargetIcon(where, level);
            std::vector<int> tastes = RecipeTastes(where, level, WaterType::PopsicleWater);
            const ModelBase* model = gd_.FindModel(TargetFood::Popsicle, level.modelId);
            // Regions and tastes are compared when both could be read. A param_ that does not
            // parse is left to CheckModelTable, which reports it once for the model instead of
            // once for each recipe using it, and an empty taste list has been reported by
            // RecipeTastes.
            if (!model)
                Add(where, "modelId " + std::to_string(level.modelId) + " is no popsicle model");
            else if (auto regions = RegionDescription::Parse(model->param_);
                     regions && !tastes.empty() && regions->RegionCount() != tastes.size())
                Add(where, "tasteOrder has " + std::to_string(tastes.size()) + " tastes, model " +
                               std::to_string(model->id) + " has " + std::to_string(regions->RegionCount()) +
                               " regions");
            // Material 0 needs no row in material_s; any other number has to name one.
            if (level.materialType != 0 && !gd_.material_sDict.Contains(level.materialType))
                Add(where, "materialType " + std::to_string(level.materialType) + " is no material_s id");
            if (level.openMouldMaxTimer < 0) Add(where, "openMouldMaxTimer is negative");
            // With a timer of 0 the fractions are not looked at, so openMouldLimit may stay empty.
            // Otherwise the popsicle window takes three marks: front, perfect and back.
            if (level.openMouldMaxTimer != 0) CheckWindow(where, level.openMouldLimit, 3);
        }
    }

    void CheckTaiyakiLevels()
    {
        for (size_t i = 0; i < gd_.snapperBakeLevelDatas.size(); ++i)
        {
            const LevelData& level = gd_.snapperBakeLevelDatas[i];
            std::string where = Row("snapperBakeLevelDatas", i, level);
            CheckTargetIcon(where, level);
            // The region count is fixed at 3 here, since a taiyaki has no tasteOrder to compare it
            // with: its batter is poured below and above one filling.
            const ModelBase* model = gd_.FindModel(TargetFood::SnapperBake, level.modelId);
            if (!model)
                Add(where, "modelId " + std::to_string(level.modelId) + " is no taiyaki model");
            else if (auto regions = RegionDescription::Parse(model->param_);
                     regions && regions->RegionCount() != 3)
                Add(where, "the taiyaki model must have 3 regions (batter, filling, batter)");
            // Batter and filling come from two fields and are looked up under different kinds, so
            // the same number may name one of each.
            if (!gd_.FindTaste(WaterType::SnapperTasteOut, level.tasteOut))
                Add(where, "tasteOut " + std::to_string(level.tasteOut) + " is no batter");
            if (!gd_.FindTaste(WaterType::SnapperTasteIn, level.tasteIn))
                Add(where, "tasteIn " + std::to_string(level.tasteIn) + " is no filling");
            // For a taiyaki the first entry is a row id stored as a float, not a fraction. Casting
            // to int and back shows whether it is whole: 2.0 survives and is looked up, while 2.5
            // becomes 2 and is reported even if row 2 exists. The empty list is tested first
            // because entry 0 is read afterwards.
            if (level.openMouldLimit.empty())
                Add(where, "openMouldLimit[0] must name the snapperBakeMouldLimits row");
            else if (float k = level.openMouldLimit[0];
                     k != static_cast<float>(static_cast<int>(k)) ||
                     !gd_.snapperBakeMouldLimitsDict.Contains(static_cast<int>(k)))
                Add(where, "openMouldLimit[0] " + NumberText::Format(k) + " is no snapperBakeMouldLimits id");
            if (level.openMouldMaxTimer < 0) Add(where, "openMouldMaxTimer is negative");
        }
    }

    /// A bake limit row: 0 <= front good <= perfect < fail (a fail of 1 or more never over-bakes).
    void CheckBakeLimits()
    {
        for (size_t i = 0; i < gd_.snapperBakeMouldLimits.size(); ++i)
        {
            const SnapperBakeMouldLimit& l = gd_.snapperBakeMouldLimits[i];
            // The last step is strict: 0.4, 0.6, 0.6 is reported, because perfect and fail may not
            // fall on the same value.
            if (l.openMouldFrontGoodValue < 0 || l.openMouldFrontGoodValue > l.openMouldPerfectValue ||
                l.openMouldPerfectValue >= l.openMouldFailValue)
                Add(Row("snapperBakeMouldLimits", i, l),
                    "needs 0 <= openMouldFrontGoodValue <= openMouldPerfectValue < openMouldFailValue");
        }
    }

    // Sundae and cone keep cups and spoons in separate tables of the same record types. The
    // compiler therefore cannot tell a mixed-up pair, so each dictionary must be passed together
    // with the name of its own table.
    void CheckCupAndSpoon(const std::string& where, const LevelData& level,
                          const GameData::IdDict<McGlasses>& cups, const GameData::IdDict<McSpoon>& spoons,
                          const char* cupTable, const char* spoonTable)
    {
        if (!cups.Contains(level.glassId))
            Add(where, "glassId " + std::to_string(level.glassId) + " is no " + cupTable + " id");
        if (!spoons.Contains(level.spoonId))
            Add(where, "spoonId " + std::to_string(level.spoonId) + " is no " + spoonTable + " id");
    }

    void CheckSundaeLevels()
    {
        for (size_t i = 0; i < gd_.mcFlurryLevelDatas.size(); ++i)
        {
            const LevelData& level = gd_.mcFlurryLevelDatas[i];
            std::string where = Row("mcFlurryLevelDatas", i, level);
            CheckTargetIcon(where, level);
            std::vector<int> tastes = RecipeTastes(where, level, WaterType::McFlurryTaste);
            if (tastes.size() > 3) Add(where, "a sundae pours at most 3 tastes");
            if (!gd_.mcSeasoningDict.Contains(level.seasoningId))
                Add(where, "seasoningId " + std::to_string(level.seasoningId) + " is no mcSeasonings id");
            CheckCupAndSpoon(where, level, gd_.mcGlassesDict, gd_.mcSpoonDict, "mcGlasses", "mcSpoons");
            // A sundae window has a fourth mark, the end, and as with the popsicle it is needed
            // only when the timer is not 0.
            if (level.openMouldMaxTimer != 0) CheckWindow(where, level.openMouldLimit, 4);
        }
    }

    void CheckConeLevels()
    {
        for (size_t i = 0; i < gd_.coneIceCreamLevelDatas.size(); ++i)
        {
            const LevelData& level = gd_.coneIceCreamLevelDatas[i];
            std::string where = Row("coneIceCreamLevelDatas", i, level);
            CheckTargetIcon(where, level);
            std::vector<int> tastes = RecipeTastes(where, level, WaterType::McFlurryTaste);
            if (tastes.size() > 3) Add(where, "a cone pours at most 3 tastes");
            if (!gd_.coneIceCreamCurveDict.Contains(level.coneIceCreamCurveDatas))
                Add(where, "coneIceCreamCurveDatas " + std::to_string(level.coneIceCreamCurveDatas) +
                               " is no coneIceCreamCurves id");
            // Heights and times run parallel to the tastes, up to the three a cone can pour. A
            // tasteOrder that could not be read counts as 0 tastes, so heights given beside it are
            // reported as well.
            if (level.tasteTipsHeights.size() != std::min<size_t>(tastes.size(), 3))
                Add(where,
                    "tasteTipsHeights needs one height per taste (" + std::to_string(tastes.size()) + ")");
            if (level.curveTimes.size() != std::min<size_t>(tastes.size(), 3))
                Add(where, "curveTimes needs one time per taste (" + std::to_string(tastes.size()) + ")");
            for (float t : level.curveTimes)
                if (t <= 0) Add(where, "curveTimes must be positive");
            if (level.curveMaxTime <= 0) Add(where, "curveMaxTime must be positive");
            // Each time is held against the maximum on its own, so times 4, 6 and 9 with a maximum
            // of 5 give two problems.
            for (float t : level.curveTimes)
                if (level.curveMaxTime < t)
                    Add(where, "curveMaxTime is shorter than a taste's curveTimes entry "
                               "(配置时间的最大值小于最小值)");
            if (level.targetConeColorIds.size() != level.targetConeLengths.size())
                Add(where, "targetConeColorIds and targetConeLengths differ in length");
            if (level.targetConeColorIds.empty()) Add(where, "the target picture has no colour bands");
            // The picture's colours are looked up among the popsicle tastes because
            // TargetConeIceCreamSetting::InitVertexColor resolves them under that kind, whereas
            // the poured tastes above are looked up under McFlurryTaste.
            for (int id : level.targetConeColorIds)
                if (!gd_.FindTaste(WaterType::PopsicleWater, id))
                    Add(where,
                        "targetConeColorIds names taste " + std::to_string(id) + ", which is no taste");
            // The lengths are positions along the cream, not band sizes. 0, 2, 5 starts three
            // bands at those points, while 0, 5, 2 would start the third band inside the second
            // and is reported.
            for (size_t k = 1; k < level.targetConeLengths.size(); ++k)
                if (level.targetConeLengths[k] < level.targetConeLengths[k - 1])
                    Add(where, "targetConeLengths must not decrease (each band starts where the last ends)");
            CheckCupAndSpoon(where, level, gd_.coneIceCreamGlassesDict, gd_.coneIceCreamSpoonDict,
                             "coneIceCreamGlasses", "coneIceCreamSpoons");
            // Here the list itself decides, not the timer: a cone may leave it empty, but once
            // given it must hold all four marks.
            if (!level.openMouldLimit.empty()) CheckWindow(where, level.openMouldLimit, 4);
            // A materialType of 1 is the cone that goes through the topping step, so it alone
            // needs a bottle. On other cones the seasoningId is not checked.
            if (level.materialType == 1 && !gd_.mcSeasoningDict.Contains(level.seasoningId))
                Add(where, "a cone with toppings needs a seasoningId of mcSeasonings");
            if (level.isSpecialCone != 0 && level.isSpecialCone != 1)
                Add(where, "isSpecialCone must be 0 or 1");
        }
    }

    // The flag isHtml chooses the colour format: popsicle tastes hold r,g,b fractions, while the
    // taiyaki tables hold #RRGGBB and carry further shades to check. The kind is used to resolve
    // withoutIds, so a taste can exclude only tastes of its own kind. The unlockType must be the
    // unlockGoods type of the same tastes, as it selects what the row can offer at the start.
    template <class Table>
    void CheckTasteTable(const char* name, const Table& table, WaterType kind, bool isHtml,
                         const char* unlockType)
    {
        std::set<std::string> names;
        // What the taste row can offer from the start: the tastes unlocked from the start.
        std::set<int> startTastes;
        for (const UnlockGoods& goods : gd_.unlockGoods)
            if (goods.type == unlockType && goods.unlockOrder == 0) startTastes.insert(goods.typeId);
        for (size_t i = 0; i < table.size(); ++i)
        {
            const TasteBase& t = table[i];
            std::string where = Row(name, i, t);
            // An empty name is reported but not put into the set, so two empty names are not also
            // called repeats of each other.
            if (t.tasteName.empty())
                Add(where, "tasteName is empty");
            else if (!names.insert(t.tasteName).second)
                Add(where, "tasteName \"" + t.tasteName + "\" is used by an earlier taste of this kind");
            if (t.tasteIcon.empty()) Add(where, "tasteIcon is empty");
            if (isHtml)
            {
                if (!IsHtmlColour(t.tasteColor))
                    Add(where, "tasteColor \"" + t.tasteColor + "\" is not #RRGGBB");
                // The pairs refer to the row's own strings without copying them. The first one
                // spells out its type, which gives the list its element type and lets the others
                // be plain braces.
                for (const auto& [field, value] :
                     {std::pair<const char*, const std::string&>{"mixColor1Base", t.mixColor1Base},
                      {"mixColor2Shadow", t.mixColor2Shadow},
                      {"sectionColor", t.sectionColor}})
                {
                    // The base shade is required for batters and optional for fillings: on a
                    // filling an empty text passes, but "red" is still reported. The field is
                    // turned into a string because comparing two character pointers would compare
                    // addresses, not text.
                    bool isNeeded =
                        kind == WaterType::SnapperTasteOut || std::string(field) != "mixColor1Base";
                    if ((isNeeded || !value.empty()) && !IsHtmlColour(value))
                        Add(where, std::string(field) + " \"" + value + "\" is not #RRGGBB");
                }
            }
            else if (auto c = G::TryColorFromString(t.tasteColor);
                     !c || c->r < 0 || c->r > 1 || c->g < 0 || c->g > 1 || c->b < 0 || c->b > 1)
                Add(where, "tasteColor \"" + t.tasteColor + "\" is not r,g,b in 0..1");
            for (int id : t.withoutIds)
                if (!gd_.FindTaste(kind, id))
                    Add(where, "withoutIds names taste " + std::to_string(id) + ", which is no taste");
            // A row for everyone must leave at least one starting taste that it does not exclude.
            // With 1, 2 and 3 unlocked from the start, excluding 2 and 3 passes because 1 is left,
            // while excluding all three is reported. With no starting tastes the search would fail
            // for each such row, so the test is skipped.
            if (t.VIPname == 0 && !startTastes.empty())
            {
                bool isLeft = std::any_of(startTastes.begin(), startTastes.end(),
                                          [&](int id) {
                                              return std::find(t.withoutIds.begin(), t.withoutIds.end(),
                                                               id) == t.withoutIds.end();
                                          });
                if (!isLeft)
                    Add(where, "withoutIds leave no taste unlocked from the start to offer beside it");
            }
        }
    }

    void CheckTastes()
    {
        CheckTasteTable("popsicles", gd_.popsicles, WaterType::PopsicleWater, false,
                        G::UNLOCK_TYPE_POPSICLE_TASTE);
        CheckTasteTable("snapperBakeTasteOuts", gd_.snapperBakeTasteOuts, WaterType::SnapperTasteOut, true,
                        G::UNLOCK_TYPE_TAIYAKI_TASTE_OUT);
        CheckTasteTable("snapperBakeTasteIns", gd_.snapperBakeTasteIns, WaterType::SnapperTasteIn, true,
                        G::UNLOCK_TYPE_TAIYAKI_TASTE_IN);
    }

    template <class Table> void CheckModelTable(const char* name, const Table& table, TargetFood food)
    {
        // Anything other than Popsicle is matched against the taiyaki recipes, so a further
        // dessert with models would need its own case here.
        const auto& recipes = food == TargetFood::Popsicle ? gd_.levelDatas : gd_.snapperBakeLevelDatas;
        for (size_t i = 0; i < table.size(); ++i)
        {
            const ModelBase& m = table[i];
            std::string where = Row(name, i, m);
            // Name and id have to agree: integer division drops the last digit, so Model12 goes
            // with ids 120 to 129. A row whose name holds no number is left out of modelNumbers_,
            // and a withoutIds entry meant for it is then reported too.
            std::optional<int> number = ModelNumber(m.modelName);
            if (!number)
                Add(where, "modelName \"" + m.modelName + "\" is not Model followed by its number");
            else
            {
                // The first row to use a number stays in the map and is named in the message of
                // each later one. As both model tables share the map, a popsicle and a taiyaki
                // model cannot have the same number either.
                auto [it, isNew] = modelNumbers_.try_emplace(*number, where);
                if (!isNew)
                    Add(where, "model number " + std::to_string(*number) + " is also used by " + it->second);
                // The unlock logic finds a shape's models by id / 10.
                if (m.id / 10 != *number)
                    Add(where, "id " + std::to_string(m.id) + " does not belong to model number " +
                                   std::to_string(*number) + " (id / 10 must be the number)");
            }
            std::string why;
            std::optional<RegionDescription> regions = RegionDescription::Parse(m.param_, &why);
            if (!regions)
            {
                Add(where, "param_ \"" + m.param_ + "\" " + why);
                // The checks below need the region count, so an unreadable param_ ends the row
                // here, and whether a recipe uses the model is then not tested.
                continue;
            }
            size_t count = regions->RegionCount();
            if (count < 1 || count > 3)
                Add(where, "param_ has " + std::to_string(count) + " regions (1 to 3 allowed)");
            if (regions->maxTime <= 0) Add(where, "param_ maximum pouring time must be positive");
            for (float t : regions->times)
                if (t <= 0) Add(where, "param_ pouring times must be positive");
            const std::pair<const char*, const std::vector<float>*> perRegion[] = {
                {"emitterSpeeds", &m.emitterSpeeds},
                {"emitterSizes", &m.emitterSizes},
                {"particleScales", &m.particleScales}};
            // Speeds decide whether the other two lists are compulsory. For 2 regions, two speeds
            // with no sizes report the sizes, whereas no speeds with two sizes pass, and three
            // empty lists pass as well.
            bool hasSpeeds = !m.emitterSpeeds.empty();
            for (const auto& [field, values] : perRegion)
                if ((hasSpeeds || !values->empty()) && values->size() != count)
                    Add(where, std::string(field) + " has " + std::to_string(values->size()) +
                                   " values for " + std::to_string(count) + " regions");
            bool isUsed = std::any_of(recipes.begin(), recipes.end(),
                                      [&](const LevelData& l) { return l.modelId == m.id; });
            if (!isUsed)
                Add(where, "no recipe uses this model, so choosing it leaves no taste order to pour");
        }
    }

    void CheckModels()
    {
        // Both tables must be read before withoutIds are resolved, because a row may name a model
        // that comes later or stands in the other table.
        modelNumbers_.clear();
        CheckModelTable("popsicleModels", gd_.popsicleModels, TargetFood::Popsicle);
        CheckModelTable("snapperBakeModels", gd_.snapperBakeModels, TargetFood::SnapperBake);
        auto checkWithout = [&](const char* name, const auto& table)
        {
            for (size_t i = 0; i < table.size(); ++i)
                for (int number : table[i].withoutIds)
                    if (!modelNumbers_.contains(number))
                        Add(Row(name, i, table[i]), "withoutIds names model number " +
                                                        std::to_string(number) + ", which no model has");
        };
        checkWithout("popsicleModels", gd_.popsicleModels);
        checkWithout("snapperBakeModels", gd_.snapperBakeModels);
    }

    // Rows reserved for a special guest do not count towards the three: a table of 5 rows with 3
    // reserved ones has 2 for everyone and is reported.
    template <class Table> void AtLeastThreeOrdinary(const char* name, const Table& table)
    {
        long ordinary =
            std::count_if(table.begin(), table.end(), [](const auto& r) { return r.VIPname == 0; });
        if (ordinary < 3)
            Add(name, "the choice row needs at least 3 items for everyone (VIPname 0), has " +
                          std::to_string(ordinary));
    }

    void CheckSmallTables()
    {
        for (size_t i = 0; i < gd_.coneIceCreamCurves.size(); ++i)
            if (gd_.coneIceCreamCurves[i].curveDatas.size() < 2)
                Add(Row("coneIceCreamCurves", i, gd_.coneIceCreamCurves[i]),
                    "a swirl needs at least 2 radii");
        for (size_t i = 0; i < gd_.material_s.size(); ++i)
        {
            const Material_& m = gd_.material_s[i];
            if (m.materialName.empty() || m.modelName.empty())
                Add(Row("material_s", i, m), "materialName and modelName must be set");
        }
        // For an empty table none_of is true, so a missing material_s table is reported by this
        // line too.
        if (std::none_of(gd_.material_s.begin(), gd_.material_s.end(),
                         [](const Material_& m) { return m.price <= 0; }))
            Add("material_s", "no topping is priced 0, so the topping row has nothing to offer");
        if (gd_.mcSeasonings.size() < 3) Add("mcSeasonings", "the topping shelf needs at least 3 bottles");
        for (size_t i = 0; i < gd_.mcSeasonings.size(); ++i)
        {
            const McSeasonings& s = gd_.mcSeasonings[i];
            std::string_view model = s.seasonModelName;
            // The prefix has nine letters, so "Seasoning4" gives 4. "Seasoning0" parses as well
            // and is turned down by the test for numbers below 1.
            std::optional<int> number =
                model.rfind("Seasoning", 0) == 0 ? NumberText::ParseInt(model.substr(9)) : std::nullopt;
            if (s.seasoningBottleName.empty()) Add(Row("mcSeasonings", i, s), "seasoningBottleName is empty");
            if (!number || *number < 1)
                Add(Row("mcSeasonings", i, s),
                    "seasonModelName \"" + s.seasonModelName + "\" is not Seasoning followed by a number");
        }
        AtLeastThreeOrdinary("mcGlasses", gd_.mcGlasses);
        AtLeastThreeOrdinary("coneIceCreamGlasses", gd_.coneIceCreamGlasses);
        AtLeastThreeOrdinary("mcSpoons", gd_.mcSpoons);
        AtLeastThreeOrdinary("coneIceCreamSpoons", gd_.coneIceCreamSpoons);
        for (size_t i = 0; i < gd_.snapperBakeMouldLimits.size(); ++i)
        {
            const SnapperBakeMouldLimit& l = gd_.snapperBakeMouldLimits[i];
            // All steps are strict here, including the first: a front mark of 0 or two equal marks
            // are reported. Writing the whole rule and negating it keeps the condition in the
            // order the message states.
            if (!(l.openMouldFrontGoodValue > 0 && l.openMouldFrontGoodValue < l.openMouldPerfectValue &&
                  l.openMouldPerfectValue < l.openMouldFailValue))
                Add(Row("snapperBakeMouldLimits", i, l),
                    "the limits must rise: 0 < front good < perfect < fail");
        }
        for (size_t i = 0; i < gd_.sauces.size(); ++i)
            if (!G::TryColorFromString(gd_.sauces[i].sauceColor))
                Add(Row("sauces", i, gd_.sauces[i]),
                    "sauceColor \"" + gd_.sauces[i].sauceColor + "\" is not r,g,b");
    }

    /// Whether an unlockable's typeId names something of its kind.
    bool ResolvesGoods(const std::string& type, int typeId) const
    {
        // What typeId stands for depends on the type: a taste id, the number in a model's name, a
        // pot's number or a gameplay number from 1 to 5. A shape with typeId 12 is thus found
        // through Model12 and not through a model row whose id is 12.
        if (type == G::UNLOCK_TYPE_POPSICLE_TASTE) return gd_.FindTaste(WaterType::PopsicleWater, typeId);
        if (type == G::UNLOCK_TYPE_TAIYAKI_TASTE_OUT)
            return gd_.FindTaste(WaterType::SnapperTasteOut, typeId);
        if (type == G::UNLOCK_TYPE_TAIYAKI_TASTE_IN) return gd_.FindTaste(WaterType::SnapperTasteIn, typeId);
        // A model name without a number gives an empty optional, which equals no typeId, so such
        // rows cannot match by accident.
        auto hasModel = [&](const auto& table)
        {
            return std::any_of(table.begin(), table.end(),
                               [&](const ModelBase& m) { return ModelNumber(m.modelName) == typeId; });
        };
        if (type == G::UNLOCK_TYPE_POPSICLE_SHAPE) return hasModel(gd_.popsicleModels);
        if (type == G::UNLOCK_TYPE_TAIYAKI_SHAPE) return hasModel(gd_.snapperBakeModels);
        if (type == "PopsiclePot") return gd_.potDic.Contains({PotType::Popsicle, typeId});
        if (type == "TaiyakiPot") return gd_.potDic.Contains({PotType::Taiyaki, typeId});
        if (type == "CyclonePot") return gd_.potDic.Contains({PotType::CyclonePot, typeId});
        if (type == "gameplay") return typeId >= 1 && typeId <= 5;
        // An unknown type resolves to nothing. A new kind must be added both here and to the kinds
        // in CheckUnlocks, or its rows will be reported.
        return false;
    }

    void CheckUnlocks()
    {
        static const std::set<std::string> kinds = {"PopsicleTaste", "TaiyakiTasteOut", "TaiyakiTasteIn",
                                                    "PopsicleModel", "TaiyakiModel",    "PopsiclePot",
                                                    "TaiyakiPot",    "CyclonePot",      "gameplay"};
        std::vector<int> orders;
        for (size_t i = 0; i < gd_.unlockGoods.size(); ++i)
        {
            const UnlockGoods& u = gd_.unlockGoods[i];
            std::string where = Row("unlockGoods", i, u);
            // Stricter than IdsOneToN, because the place in the table counts as well: ids 2, 1
            // have no gap, yet both rows are reported.
            if (u.id != static_cast<int>(i) + 1)
                Add(where, "unlockGoods ids must be 1, 2, 3 ... in table order; this row must have id " +
                               std::to_string(i + 1));
            if (!kinds.contains(u.type))
                Add(where, "type \"" + u.type + "\" is no kind of unlockable");
            else if (!ResolvesGoods(u.type, u.typeId))
                Add(where, "typeId " + std::to_string(u.typeId) + " is no " + u.type);
            if (u.unlockOrder < 0) Add(where, "unlockOrder is negative");
            // An unlockOrder of 0 means unlocked from the start, so just the positive ones join
            // the queue and need a level number.
            if (u.unlockOrder > 0)
            {
                orders.push_back(u.unlockOrder);
                if (u.levelNum < 1) Add(where, "levelNum must be at least 1 for a queued item");
            }
            // The flag and the order say the same thing twice and must agree: true with order 3 is
            // reported, and so is false with order 0.
            if (u.isUnlock != (u.unlockOrder == 0))
                Add(where,
                    "isUnlock must be true exactly for the items unlocked from the start (unlockOrder 0)");
            if (u.ad != 0 && u.ad != 1) Add(where, "ad must be 0 or 1");
            if (u.name.empty()) Add(where, "name is empty");
        }
        // After sorting, place k must hold k + 1. Orders 1, 2, 2, 4 have a 2 where 3 belongs, so
        // the queue is said to stop before 3. The search ends there, since one gap or repeat can
        // shift all the places after it.
        std::sort(orders.begin(), orders.end());
        for (size_t k = 0; k < orders.size(); ++k)
            if (orders[k] != static_cast<int>(k) + 1)
            {
                Add("unlockGoods",
                    "unlockOrder must run 1, 2, 3 ... without gaps or repeats; the queue stops before " +
                        std::to_string(k + 1));
                break;
            }
        // Every choice row needs something to offer from the first level on.
        for (const char* kind :
             {"PopsicleTaste", "TaiyakiTasteOut", "TaiyakiTasteIn", "PopsicleModel", "TaiyakiModel"})
            if (std::none_of(gd_.unlockGoods.begin(), gd_.unlockGoods.end(),
                             [&](const UnlockGoods& u) { return u.type == kind && u.unlockOrder == 0; }))
                Add("unlockGoods", std::string("no ") + kind + " is unlocked from the start");
    }

    // Tells whether an item is listed in unlockGoods at all, which is what rewards and prizes
    // refer to. Whether that listed item points to real content is a separate question, answered
    // by ResolvesGoods.
    bool HasUnlockGoods(const std::string& type, int typeId) const
    {
        return std::any_of(gd_.unlockGoods.begin(), gd_.unlockGoods.end(),
                           [&](const UnlockGoods& u) { return u.type == type && u.typeId == typeId; });
    }

    void CheckLevelDegrees()
    {
        // Holds the furthest level covered by the rows so far, so the stages have to stand in the
        // table in rising order.
        int lastEnd = 0;
        for (size_t i = 0; i < gd_.levelDegrees.size(); ++i)
        {
            const LevelDegree& d = gd_.levelDegrees[i];
            std::string where = Row("levelDegrees", i) + " stage " + std::to_string(d.stage);
            if (d.startLevel < 1 || d.endLevel < d.startLevel)
                Add(where, "startLevel..endLevel is not a range of levels");
            if (d.startLevel <= lastEnd) Add(where, "the stage overlaps or precedes the stage before it");
            // Taking the larger value keeps a reversed or misplaced range from pulling the mark
            // back: after 1 to 10, a stray 3 to 5 leaves it at 10, and a next stage starting at 8
            // is still caught.
            lastEnd = std::max(lastEnd, d.endLevel);
            if (d.type.size() != d.rewardLevel.size() || d.id.size() != d.rewardLevel.size())
                Add(where, "rewardLevel, type and id must have one entry per special reward");
            for (size_t k = 0; k < d.rewardLevel.size(); ++k)
            {
                if (d.rewardLevel[k] < d.startLevel || d.rewardLevel[k] > d.endLevel)
                    Add(where,
                        "reward level " + std::to_string(d.rewardLevel[k]) + " lies outside the stage");
                // The three lists may differ in length, which is reported above but does not end
                // the row. This keeps the loop from reading past the shorter ones while the reward
                // level itself is still tested.
                if (k >= d.type.size() || k >= d.id.size()) continue;
                // Both spellings of luck are accepted and need no id to resolve. Other types must
                // name an item in unlockGoods.
                if (d.type[k] != "Luck" && d.type[k] != "luck" && !HasUnlockGoods(d.type[k], d.id[k]))
                    Add(where,
                        "special reward " + d.type[k] + " " + std::to_string(d.id[k]) + " is no unlockable");
            }
        }
        // The overlap test above does not see holes: stages 1 to 5 and 8 to 12 pass it, yet with
        // 12 levels this loop reports level 6. Only the first uncovered level is named, and stages
        // may reach beyond the last level.
        int levels = static_cast<int>(gd_.globalLevelDatas.size());
        for (int level = 1; level <= levels; ++level)
            if (std::none_of(gd_.levelDegrees.begin(), gd_.levelDegrees.end(),
                             [&](const LevelDegree& d)
                             { return d.startLevel <= level && level <= d.endLevel; }))
            {
                Add("levelDegrees",
                    "global level " + std::to_string(level) + " lies in no stage of the progress bar");
                break;
            }
    }

    // A wheel is described by two tables. In the slots, ids 1 to 6 are the fields that can be won
    // and further ids hold coin amounts to fall back on; the goods are the items an item slot may
    // show. The two picture collections are filled by this call and must be passed on to the next
    // wheel's call.
    template <class Slots, class Goods>
    void CheckTurntable(const char* slotsName, const Slots& slots, const char* goodsName, const Goods& goods,
                        std::set<std::string>& pictures, std::map<std::string, std::string>& pictureNames)
    {
        auto isAmount = [](const std::string& param)
        {
            std::optional<int> v = NumberText::ParseInt(param);
            return v && *v >= 0;
        };
        std::set<int> ids;
        int weights = 0, itemSlots = 0;
        for (size_t i = 0; i < slots.size(); ++i)
        {
            const PrizeType& p = slots[i];
            std::string where = Row(slotsName, i, p);
            ids.insert(p.id);
            if (p.weight < 0) Add(where, "weight is negative");
            // Weights and types count for the six wheel fields alone. A row with any other id is
            // treated as a fallback record, for which just the amount in param is tested.
            if (p.id >= 1 && p.id <= 6)
            {
                weights += p.weight;
                if (p.type == 2) ++itemSlots;
                if (p.type == 1 && !isAmount(p.param))
                    Add(where,
                        "a coin slot needs its amount, a whole number of at least 0, in param, found \"" +
                            p.param + "\"");
                if (p.type == 2 && !p.param.empty()) Add(where, "an item slot has an empty param");
                if (p.type != 1 && p.type != 2) Add(where, "type must be 1 (coins) or 2 (an item)");
            }
            else if (!isAmount(p.param))
                Add(where, "a fallback coin record needs its amount, a whole number of at least 0, in param, "
                           "found \"" +
                               p.param + "\"");
        }
        for (int k = 1; k <= 6; ++k)
            if (!ids.contains(k))
                Add(slotsName, "slot " + std::to_string(k) + " is missing (slots run 1 to 6)");
        // Each item slot needs one coin record, numbered from 7 on: with two item slots, ids 7 and
        // 8 must exist.
        for (int k = 7; k < 7 + itemSlots; ++k)
            if (!ids.contains(k))
                Add(slotsName, "fallback coin record " + std::to_string(k) + " is missing for the " +
                                   std::to_string(itemSlots) + " item slots");
        // A weight on a fallback record is not in this sum, so it cannot make up for six fields
        // without any.
        if (weights <= 0) Add(slotsName, "the weights of slots 1 to 6 add up to nothing");
        for (size_t i = 0; i < goods.size(); ++i)
        {
            const LuckGoods& g = goods[i];
            std::string where = Row(goodsName, i, g);
            if (!HasUnlockGoods(g.type, g.typeId))
                Add(where, g.type + " " + std::to_string(g.typeId) + " is no unlockable");
            if (g.winNum < 0) Add(where, "winNum is negative");
            // Type and typeId together identify an item, as in "TaiyakiPot:3". A repeat ends the
            // row, because its picture would clash with that of the first one and be reported a
            // second time.
            std::string picture = g.type + ":" + std::to_string(g.typeId);
            if (!pictures.insert(picture).second)
            {
                Add(where, "the same item is offered by an earlier turntable row");
                continue;
            }
            // A won slot is matched to its goods by the name of the picture it shows.
            auto item =
                std::find_if(gd_.unlockGoods.begin(), gd_.unlockGoods.end(),
                             [&](const UnlockGoods& u) { return u.type == g.type && u.typeId == g.typeId; });
            // An item that is not listed was reported at the top of the loop and has no picture to
            // look up.
            if (item == gd_.unlockGoods.end()) continue;
            // Entry 1 of the paths is the unlocked picture, the one the wheel shows.
            std::string path = UnlockPictures::Paths(gd_, *item)[1];
            if (path.empty())
            {
                Add(where, g.type + " " + std::to_string(g.typeId) +
                               " has no unlocked picture to show on the wheel");
                continue;
            }
            // Keeps what follows the last slash. If there is no slash, the search gives npos, and
            // adding 1 wraps it to 0, so the whole path is taken as the name.
            std::string name = path.substr(path.find_last_of('/') + 1);
            // Folders do not tell pictures apart here: two items whose pictures have the same file
            // name in different folders clash. The map keeps the first row so that the message can
            // point to it.
            auto [at, isNew] = pictureNames.try_emplace(name, where);
            if (!isNew)
                Add(where, "its unlocked picture is named \"" + name + "\" like that of " + at->second +
                               "; the wheel tells its prizes apart by that name");
        }
    }

    void CheckTurntables()
    {
        // Both collections live across the two calls, so an item or picture name used on the small
        // wheel is also found when the big wheel repeats it.
        std::set<std::string> pictures; // the prize goes to the first goods showing the won picture
        std::map<std::string, std::string> pictureNames;
        CheckTurntable("prizeTypeSmallTurntable", gd_.prizeTypeSmallTurntable, "luckGoodsSmallTurntable",
                       gd_.luckGoodsSmallTurntable, pictures, pictureNames);
        CheckTurntable("prizeTypeBigTurntable", gd_.prizeTypeBigTurntable, "luckGoodsBigTurntable",
                       gd_.luckGoodsBigTurntable, pictures, pictureNames);
    }

    // The type given here is used twice: as the unlockGoods type under which pot 0 must be listed,
    // and as the value that each pot row must carry itself.
    template <class Table> void CheckPotTable(const char* name, const Table& table, const char* type)
    {
        if (std::none_of(table.begin(), table.end(), [](const Pot& p) { return p.id == 0; }))
            Add(name, "pot 0, the standard one, is missing");
        // A fresh install shows pot 0 and marks it in the shop, so it must be the player's from the start.
        if (std::none_of(gd_.unlockGoods.begin(), gd_.unlockGoods.end(),
                         [&](const UnlockGoods& g)
                         { return g.type == type && g.typeId == 0 && g.unlockOrder == 0; }))
            Add(name, std::string("pot 0 is not an unlockGoods item of type ") + type +
                          " unlocked from the start (typeId 0, unlockOrder 0)");
        for (size_t i = 0; i < table.size(); ++i)
        {
            const Pot& p = table[i];
            std::string where = Row(name, i, p);
            // The shop reads a pot's number from the last character of its picture's name.
            if (p.id < 0 || p.id > 9) Add(where, "pot numbers must be single digits");
            // Pot 3 needs a picture name ending in 3. The remainder keeps the expected character a
            // digit for numbers from 10 up, which the line above has already reported.
            if (p.iconName.empty() || p.iconName.back() != static_cast<char>('0' + p.id % 10))
                Add(where, "iconName \"" + p.iconName + "\" must end with the pot's number");
            if (p.type != type) Add(where, "type \"" + p.type + "\" should be " + type);
        }
    }

    void CheckPots()
    {
        CheckPotTable("popsiclePot", gd_.popsiclePot, "PopsiclePot");
        CheckPotTable("taiyakiPot", gd_.taiyakiPot, "TaiyakiPot");
        CheckPotTable("cyclonePot", gd_.cyclonePot, "CyclonePot");
    }

    void CheckRewardLevels()
    {
        for (size_t i = 0; i < gd_.rewardLevel.size(); ++i)
        {
            const RewardLevel& r = gd_.rewardLevel[i];
            std::string where = Row("rewardLevel", i, r);
            if (r.rLevel < 1) Add(where, "rLevel must be a level number");
            // The guest is given as a number that is matched with VIPname further down. There 0
            // marks items for everyone, so guests start at 1.
            if (r.npcName < 1) Add(where, "npcName must name a special guest (1 or more)");
            if (r.multiple < 1) Add(where, "multiple must be at least 1");
            if (!IsTargetFood(r.type))
            {
                Add(where, "type " + std::to_string(r.type) + " is not a dessert");
                continue;
            }
            auto food = static_cast<TargetFood>(r.type);
            // A reward level has to name its recipe: 0 has no random meaning here, unlike in the
            // global levels.
            const LevelData* level = gd_.LevelDict(food).Get(r.levelDatasId);
            if (!level)
            {
                Add(where, "levelDatasId " + std::to_string(r.levelDatasId) + " is no " +
                               TargetFoodName(food) + " recipe");
                continue;
            }
            // The reward taste row offers only the guest's own tastes and needs three different ones.
            auto countFor = [&](const auto& table, const TasteBase* wanted)
            {
                // Counts the guest's own rows that the wanted taste does not exclude. If the guest
                // has 4 and the wanted taste excludes 2 of them, 2 are left, which is too few. A
                // wanted taste that was not found is null and excludes nothing.
                return std::count_if(table.begin(), table.end(),
                                     [&](const TasteBase& t)
                                     {
                                         bool isExcluded =
                                             wanted &&
                                             std::find(wanted->withoutIds.begin(), wanted->withoutIds.end(),
                                                       t.id) != wanted->withoutIds.end();
                                         return t.VIPname == r.npcName && !isExcluded;
                                     });
            };
            // A taiyaki names its tastes outside tasteOrder, so it is settled here by its batter,
            // and the loop over the order is skipped.
            if (food == TargetFood::SnapperBake)
            {
                if (countFor(gd_.snapperBakeTasteOuts,
                             gd_.FindTaste(WaterType::SnapperTasteOut, level->tasteOut)) < 3)
                    Add(where, "the guest needs at least 3 batters of their own (VIPname " +
                                   std::to_string(r.npcName) + ")");
                continue;
            }
            // Each taste of the order is tested separately, because its exclusions differ and each
            // must leave three tastes to choose from. The first one that fails ends the loop,
            // which keeps it to one problem per guest.
            for (std::string_view piece : NumberText::Split(level->tasteOrder, ','))
            {
                std::optional<int> id = NumberText::ParseInt(piece);
                // A piece that is not a number has been reported with the recipe. Here it counts
                // as a taste without exclusions.
                const TasteBase* wanted = id ? gd_.FindTaste(WaterType::PopsicleWater, *id) : nullptr;
                if (countFor(gd_.popsicles, wanted) < 3)
                {
                    Add(where, "the guest needs at least 3 tastes of their own (VIPname " +
                                   std::to_string(r.npcName) + ") beside the recipe's tastes");
                    break;
                }
            }
        }
    }

    void CheckUpgrades()
    {
        // The steps are replayed in id order further down, so a gap would mean that a step is
        // missing from the sequence.
        IdsOneToN("upgradeScene", gd_.upgradeScene);
        for (size_t i = 0; i < gd_.upgradeScene.size(); ++i)
        {
            const UpgradeScene& u = gd_.upgradeScene[i];
            std::string where = Row("upgradeScene", i, u);
            if (u.cost < 0) Add(where, "cost is negative");
            // Materials are matched to the item names by position, so a list that is given must be
            // complete.
            if (!u.itemMaterials.empty() && u.itemMaterials.size() != u.itemNames.size())
                Add(where, "itemMaterials must be empty or have one entry per item name");
            // The size is tested first because the next condition reads both numbers. Its limits
            // are half of each side, 375 and 667, and a button centre exactly on the edge passes.
            if (u.uiposition.size() != 2) Add(where, "uiposition must be two numbers x, y");
            // The price button sits at that spot of the 750 x 1334 interface, from its middle.
            else if (std::abs(u.uiposition[0]) > 375 || std::abs(u.uiposition[1]) > 667)
                Add(where, "uiposition " + std::to_string(u.uiposition[0]) + ", " +
                               std::to_string(u.uiposition[1]) + " is outside the 750 x 1334 interface");
        }
        // Pieces are found by name (name + "(Clone)"), so no two may be in the scenery at once.
        std::vector<const UpgradeScene*> steps;
        for (const UpgradeScene& u : gd_.upgradeScene)
            steps.push_back(&u);
        // Pointers are sorted instead of rows, as the data is const and the table has to keep its
        // order. They stay valid because nothing changes the table during the check.
        std::sort(steps.begin(), steps.end(),
                  [](const UpgradeScene* a, const UpgradeScene* b) { return a->id < b->id; });
        std::vector<std::string> present;
        for (const UpgradeScene* u : steps)
        {
            // Removal comes before adding, so a step may swap a piece for a new one of the same
            // name: if "Table" is present, a step that replaces "Table" and adds "Table" is
            // accepted. In the opposite order it would be reported.
            for (const std::string& gone : u->replaceItems)
                std::erase(present, gone);
            for (const std::string& name : u->itemNames)
            {
                if (std::find(present.begin(), present.end(), name) != present.end())
                    Add("upgradeScene id " + std::to_string(u->id),
                        "adds \"" + name + "\", which is in the scenery already");
                // The name goes in even if it was reported, and erasing removes all equal names at
                // once, so a later replacement clears the repeats too. A name listed twice within
                // one step is also found this way.
                present.push_back(name);
            }
        }
    }

    // Equal ends are allowed and give a fixed value: [0.5, 0.5] passes. The size is tested first,
    // so a short list is reported without its entries being read.
    void CheckRange(const char* field, const std::vector<float>& range)
    {
        if (range.size() != 2 || range[0] > range[1])
            Add(std::string("userControl.") + field, "must be [min, max] with min <= max");
    }

    void CheckConfiguration()
    {
        const UserControl& u = gd_.userControl;
        CheckRange("globalRandomOpenMouldMaxTime", u.globalRandomOpenMouldMaxTime);
        CheckRange("globalRandomOpenMouldFrontGoodValue", u.globalRandomOpenMouldFrontGoodValue);
        CheckRange("globalRandomOpenMouldPerfectValue", u.globalRandomOpenMouldPerfectValue);
        CheckRange("globalRandomOpenMouldBackGoodValue", u.globalRandomOpenMouldBackGoodValue);
        CheckRange("globalRandomOpenMouldEndBakeGoodValue", u.globalRandomOpenMouldEndBakeGoodValue);
        // A window is drawn one mark from each range: ranges that overlap can draw marks out of order.
        const std::pair<const char*, const std::vector<float>*> marks[] = {
            {"globalRandomOpenMouldFrontGoodValue", &u.globalRandomOpenMouldFrontGoodValue},
            {"globalRandomOpenMouldPerfectValue", &u.globalRandomOpenMouldPerfectValue},
            {"globalRandomOpenMouldBackGoodValue", &u.globalRandomOpenMouldBackGoodValue},
            {"globalRandomOpenMouldEndBakeGoodValue", &u.globalRandomOpenMouldEndBakeGoodValue}};
        // Neighbouring ranges may touch but not overlap. With front good [0.2, 0.4] and perfect
        // [0.3, 0.6], a draw could give 0.38 and then 0.32, so the perfect range is reported.
        // Lists of the wrong size were reported by CheckRange and are skipped here, where their
        // entries would be read.
        for (size_t k = 0; k + 1 < std::size(marks); ++k)
        {
            const std::vector<float>& a = *marks[k].second;
            const std::vector<float>& b = *marks[k + 1].second;
            if (a.size() == 2 && b.size() == 2 && a[1] > b[0])
                Add(std::string("userControl.") + marks[k + 1].first,
                    std::string("starts below the end of ") + marks[k].first +
                        ": a drawn window could put its marks out of order");
        }
        // CheckRange does not fit this one: the upper end is excluded, so equal ends such as [5,
        // 5) would leave no value to draw.
        if (u.singleStarGetCoinRange.size() != 2 ||
            u.singleStarGetCoinRange[0] >= u.singleStarGetCoinRange[1])
            Add("userControl.singleStarGetCoinRange", "must be [min, max) with min < max");
        if (u.unRepeatLevelCount < 0) Add("userControl.unRepeatLevelCount", "is negative");
        if (u.globalEmitterSpeed <= 0 || u.globalEmitterSize <= 0 || u.globalParticleScale <= 0)
            Add("userControl",
                "globalEmitterSpeed, globalEmitterSize and globalParticleScale must be positive");
        const AdsConfig& a = gd_.adsConfig;
        if (a.masterSwitch != G::MASTER_SWITCH_ON && a.masterSwitch != G::MASTER_SWITCH_OFF)
            Add("adsConfig.masterSwitch", "must be 0 or 1");
        if (a.secondPlanIntervalLevel < 1 || a.retryLevelCount < 1 || a.clickbuttonCount < 1)
            Add("adsConfig",
                "secondPlanIntervalLevel, retryLevelCount and clickbuttonCount must be at least 1");
        if (gd_.rateGame.masterSwitch != 0 && gd_.rateGame.masterSwitch != 1)
            Add("rateGame.masterSwitch", "must be 0 or 1");
    }

    const GameData& gd_;
    Problems problems_;
    // Maps a model number to the place of the first row that has it, for popsicle and taiyaki
    // models together.
    std::map<int, std::string> modelNumbers_;
};

/// The keys the interface looks up whatever the content holds.
const char* const kFixedTextKeys[] = {"FONT",
                                      "LANGUAGE1",
                                      "LANGUAGE2",
                                      "HOLD TO SQUEEZE",
                                      "HOLD TO SCATTER",
                                      "CHOOSE A ACCESSORY",
                                      "CHOOSE ANY ACCESSORY",
                                      "CHOOSE A MODEL",
                                      "CHOOSE A TASTE",
                                      "PICK YOUR FLAVOR",
                                      "PUT IN STUFFING",
                                      "PICK A DECORATION",
                                      "PICK YOUR CUP",
                                      "ROTATE TO STIR",
                                      "HOLD TO FREEZE",
                                      "HOLD TO HEAT",
                                      "HOLD TO DIP",
                                      "TAP TO PLAY",
                                      "LEVEL",
                                      "REWARD",
                                      "Level",
                                      "COOKING",
                                      "SKILL",
                                      "DIP",
                                      "ADEQUACY",
                                      "LUCKTURNTABLE",
                                      "SPIN",
                                      "CLAIM",
                                      "SELECT",
                                      "SOUND",
                                      "VIBRO",
                                      "NO,THANKS",
                                      "FLAVOR",
                                      "SHAPE",
                                      "MOULD",
                                      "USING",
                                      "POPSICLE",
                                      "TAIYAKI",
                                      "TAIYAKI CRUST",
                                      "TAIYAKI STUFFING",
                                      "CYCLONE",
                                      "CONTINUE",
                                      "APPEARANCE",
                                      "NEW ITEM",
                                      "LEVEL COMPLETE",
                                      "NEXT LEVEL",
                                      "PLACE DECORATION",
                                      "DONE",
                                      "COMMENT",
                                      "SURE",
                                      "CANCEL",
                                      "OK",
                                      "UNLOCK",
                                      "START",
                                      "SKIP",
                                      "No ads now, try later :(",
                                      "Not enough money :(",
                                      "Not enough keys :(",
                                      "You've got everything ;)",
                                      "Need to unlock it first",
                                      "Unlock it from LUCKY DRAW"};

// The cast to unsigned char is needed because toupper is undefined for negative values, which the
// bytes of non-English text can have when char is signed.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Returns false if the file gives no usable object at all. A single entry that is not a string is
// reported and left out, and the result is still true; if that key is required, CheckLanguages
// will then call it missing as well.
bool ReadTexts(const std::filesystem::path& file, ContentChecker::Texts& texts, Problems& problems)
{
    std::string where = file.filename().string();
    std::string text;
    if (!DataManager::LoadFileText(file, text))
    {
        problems.push_back({where, "cannot be read"});
        return false;
    }
    std::optional<engine::Json> json = engine::ParseJson(text, file.string());
    if (!json)
    {
        // The reason for a failed parse is taken from the newest log entry, so nothing may be
        // logged between ParseJson and this line. With an empty log a general message is used.
        const auto& entries = engine::Log::Entries();
        problems.push_back({where, entries.empty() ? "is not JSON" : entries.back().text});
        return false;
    }
    // A file can be valid JSON and still be a list or a single text, which has no keys for the
    // loop below to read.
    if (!json->is_object())
    {
        problems.push_back({where, "must be one JSON object of texts"});
        return false;
    }
    for (auto it = json->begin(); it != json->end(); ++it)
    {
        if (!it->is_string())
            problems.push_back({where, "the text of \"" + it.key() + "\" is not a string"});
        else
            texts[it.key()] = it->get<std::string>();
    }
    return true;
}
} // namespace

std::vector<ContentProblem> ContentChecker::CheckGameData(const GameData& gd)
{
    return Checker(gd).Run();
}

// Gathers the fixed interface texts, the names of the unlockables and the capitals of those that
// can be won. An item "Mango" offered on a wheel thus needs both "Mango" and "MANGO". The set
// removes repeats and sorts the keys, so the problems come out in the same order each time.
std::vector<std::string> ContentChecker::RequiredTextKeys(const GameData& gd)
{
    std::set<std::string> keys(std::begin(kFixedTextKeys), std::end(kFixedTextKeys));
    // Empty names are passed over here, as CheckUnlocks reports them at their row.
    for (const UnlockGoods& u : gd.unlockGoods)
        if (!u.name.empty()) keys.insert(u.name);
    // The turntable shows a won item's name in capitals.
    auto addPrizeNames = [&](const auto& goods)
    {
        // For each prize the first matching item with a name supplies the key, and the break
        // leaves just the inner loop. A prize that matches no item adds nothing and is reported by
        // the turntable check.
        for (const LuckGoods& g : goods)
            for (const UnlockGoods& u : gd.unlockGoods)
                if (u.type == g.type && u.typeId == g.typeId && !u.name.empty())
                {
                    keys.insert(Upper(u.name));
                    break;
                }
    };
    addPrizeNames(gd.luckGoodsSmallTurntable);
    addPrizeNames(gd.luckGoodsBigTurntable);
    return {keys.begin(), keys.end()};
}

// Makes two passes: the required keys are looked up in both languages, then each language is
// compared with the other. The second finds keys that nothing requires but that exist on one side
// alone. A required key present only in English is therefore reported twice, under cn.json as
// missing and under en.json as lacking its counterpart.
std::vector<ContentProblem> ContentChecker::CheckLanguages(const GameData& gd, const Texts& en,
                                                           const Texts& cn)
{
    Problems problems;
    for (const std::string& key : RequiredTextKeys(gd))
        for (const auto& [file, texts] :
             {std::pair<const char*, const Texts&>{"languages/en.json", en}, {"languages/cn.json", cn}})
        {
            auto it = texts.find(key);
            if (it == texts.end())
                problems.push_back({file, "the key \"" + key + "\" is missing"});
            else if (it->second.empty())
                problems.push_back({file, "the text of \"" + key + "\" is empty"});
        }
    for (const auto& [file, texts, other] :
         {std::tuple<const char*, const Texts&, const Texts&>{"languages/en.json", en, cn},
          {"languages/cn.json", cn, en}})
        for (const auto& [key, value] : texts)
            if (!other.contains(key))
                problems.push_back({file, "the key \"" + key + "\" is missing from the other language"});
    return problems;
}

namespace
{
// The list is created on first use and not as a global, so rules can be registered while other
// static objects are still being set up, whatever order that happens in.
std::vector<ContentChecker::ResourceRule>& ResourceRules()
{
    static std::vector<ContentChecker::ResourceRule> rules;
    return rules;
}
} // namespace

// The result is always true. It exists as a value that a static variable can be initialised with,
// which lets a rule register itself before main starts. A rule registered twice runs twice.
bool ContentChecker::RegisterResourceRule(ResourceRule rule)
{
    ResourceRules().push_back(std::move(rule));
    return true;
}

// Runs the rules in the order they were registered. If none is registered the result is empty,
// which then says nothing about the resources.
std::vector<ContentProblem> ContentChecker::CheckResources(const GameData& gd, const Folders& resourceFolders)
{
    Problems problems;
    for (const ResourceRule& rule : ResourceRules())
        for (ContentProblem& p : rule(gd, resourceFolders))
            problems.push_back(std::move(p));
    return problems;
}

// Reads everything from disk and works in stages, each needing the one before: without readable
// data no table can be checked, and without both languages they cannot be compared. Problems found
// up to a stop are still returned.
std::vector<ContentProblem> ContentChecker::CheckFiles(const std::filesystem::path& dataFile,
                                                       const std::filesystem::path& languagesDir,
                                                       const Folders& resourceFolders)
{
    Problems problems;
    std::string text;
    if (!DataManager::LoadFileText(dataFile, text))
    {
        problems.push_back({dataFile.string(), "cannot be read"});
        // Without the data file the language files are not read either, since their required keys
        // come from the data.
        return problems;
    }
    ContentReport report;
    report.source = dataFile.filename().string();
    report.isLogging = false;
    std::shared_ptr<GameData> gd = DataManager::Parse<GameData>(text, report);
    for (const std::string& error : report.errors)
        problems.push_back({dataFile.filename().string(), error});
    // For an unknown key the key itself serves as the place, while parse errors are placed under
    // the file's name.
    for (const std::string& key : report.unknownKeys)
        problems.push_back({key, "no field has this key (misspelt?); the game ignores it"});
    // The report was copied out above, so when parsing gives no data the reasons are still in the
    // result.
    if (!gd) return problems;
    // Has to come before CheckGameData, which looks rows up through the dictionaries in gd.
    gd->Init();
    // The returned list lives until the loop ends, so its entries can be moved out instead of
    // copied.
    for (ContentProblem& p : CheckGameData(*gd))
        problems.push_back(std::move(p));
    // Leaving the folders empty skips the resource rules, so the data and the languages can be
    // checked on their own.
    if (!resourceFolders.empty())
        for (ContentProblem& p : CheckResources(*gd, resourceFolders))
            problems.push_back(std::move(p));
    Texts en, cn;
    // Both files are read before either result is tested, so faults in both are reported; joining
    // the two calls with && would hide the second file's faults behind the first's. The comparison
    // needs both, as an unread file would otherwise be reported as lacking all the required keys.
    bool hasEn = ReadTexts(languagesDir / "en.json", en, problems);
    bool hasCn = ReadTexts(languagesDir / "cn.json", cn, problems);
    if (hasEn && hasCn)
        for (ContentProblem& p : CheckLanguages(*gd, en, cn))
            problems.push_back(std::move(p));
    return problems;
}
