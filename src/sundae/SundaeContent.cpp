/*
 * Checks that the templates and the scene hold what the sundae stages look up by name, and returns
 * a list of problems, empty when none was found. CheckContent goes through the standalone
 * templates, then each topping of the game data with its bottle, grain and place in the mixed
 * sundae, then the level scene and the canvas. The helpers append to one shared list and carry on
 * after a failure, so a single run reports as much as it can. Where a parent object is missing,
 * the checks that depend on it are mostly skipped or folded into one message.
 */
#include "sundae/SundaeContent.h"

#include "data/NumberText.h"
#include "desserts/TemplateContent.h"
#include "level/Layers.h"

#include <optional>
#include <string>

namespace sundae
{
namespace
{
using nlohmann::json;

// One of the four collider kinds is enough.
bool HasCollider(const json& object)
{
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        if (content::Component(object, type)) return true;
    return false;
}

// Lists at most one problem: a missing template is not also reported for lacking the component.
// The what text only names the template in the message.
void NeedTemplate(const std::string& path, const char* component, const char* what,
                  std::vector<ContentProblem>& problems)
{
    std::optional<json> root = content::ReadTemplate(path);
    if (!root)
        problems.push_back({path, std::string("the ") + what + " template is missing"});
    else if (!content::Component(*root, component))
        problems.push_back({path, std::string("the ") + what + " template has no " + component});
}

/// The scene's cup or cone holder: its McCupSetting and the points the later stages place things at.
void CheckCup(const json& scene, const char* name, std::vector<ContentProblem>& problems)
{
    const std::string where = std::string("ScenePrefab/GameScene ") + name;
    const json* cup = content::Child(scene, name);
    const json* setting = cup ? content::Component(*cup, "McCupSetting") : nullptr;
    // Without the component there are no fields to look up, so this one problem is listed and the
    // rest of the cup is left unchecked.
    if (!setting)
    {
        problems.push_back({where, cup ? "has no McCupSetting" : "is missing"});
        return;
    }
    // Each field that leads to no object gets its own entry, so all of them show up in one run.
    for (const char* field : {"tasteTipsPos", "mcSeasoningPoint", "mcSeasoningCenter", "spoonPos", "body",
                              "showFx", "starFx", "targetLine"})
        if (!content::Referenced(scene, *setting, field))
            problems.push_back(
                {where, std::string("McCupSetting.") + field + " names no object of the scene"});
    // A starFx that names no object was listed by the loop above; this adds a problem only for an
    // object that exists but has no particle system. The targetLine check below works the same
    // way.
    if (const json* fx = content::Referenced(scene, *setting, "starFx");
        fx && !content::Component(*fx, "ParticleSystem"))
        problems.push_back({where, "McCupSetting.starFx has no ParticleSystem"});
    if (const json* line = content::Referenced(scene, *setting, "targetLine");
        line && !content::HasMesh(*line))
        problems.push_back({where, "McCupSetting.targetLine has no mesh (the cone's decoration follows it)"});
}
} // namespace

std::vector<ContentProblem> CheckContent(const GameData& gd)
{
    std::vector<ContentProblem> problems;
    NeedTemplate("EmitterPrefab/McEmitter", "PourEmitter", "sundae cream emitter", problems);
    NeedTemplate("SpritePrefab/TasteInstructionVertical", "TasteInstructionController", "taste instruction",
                 problems);

    // The toppings are the children of the template's first child. The pointer reaches into mixed,
    // which must stay alive and unchanged while it is used.
    std::optional<json> mixed = content::ReadTemplate("McFlurry/1");
    const json* toppings = mixed && mixed->contains("children") && (*mixed)["children"].is_array() &&
                                   !(*mixed)["children"].empty()
                               ? &(*mixed)["children"][0]
                               : nullptr;
    // Ends up 0 when the template, its first child or that child's list is absent.
    const size_t toppingCount =
        toppings && toppings->contains("children") && (*toppings)["children"].is_array()
            ? (*toppings)["children"].size()
            : 0;
    if (!mixed) problems.push_back({"McFlurry/1", "the mixed sundae template is missing"});
    // McCupSetting::OnContact tells grains by this same layer name, so a grain on another layer
    // would not be taken by that rule.
    const int grainLayer = Layers::NameToLayer("McSeasoning");
    for (size_t i = 0; i < gd.mcSeasonings.size(); ++i)
    {
        const McSeasonings& s = gd.mcSeasonings[i];
        const std::string where = "mcSeasonings[" + std::to_string(i) + "] id " + std::to_string(s.id);
        const std::string bottlePath = "McSeasoningBottle/" + s.seasoningBottleName;
        // A variable declared in the if is still in scope in its else branch, where the bottle
        // that was read is examined.
        if (std::optional<json> bottle = content::ReadTemplate(bottlePath); !bottle)
            problems.push_back({where, "the bottle template \"" + bottlePath + "\" is missing"});
        else
        {
            if (!HasCollider(*bottle))
                problems.push_back(
                    {where, "the bottle \"" + bottlePath + "\" has no collider to take the tap"});
            const json* emitter = content::Component(*bottle, "McSeasoningEmitterController");
            // A missing controller and a controller whose reference leads nowhere give the same
            // message, as either leaves the grains without a starting point.
            if (!emitter || !content::Referenced(*bottle, *emitter, "seasoningEmitterPos"))
                problems.push_back({where, "the bottle \"" + bottlePath + "\" has no nozzle point"});
        }
        const std::string grainPath = "McSeasoningPrefab/" + s.seasonModelName;
        if (std::optional<json> grain = content::ReadTemplate(grainPath); !grain)
            problems.push_back({where, "the grain template \"" + grainPath + "\" is missing"});
        else
        {
            // A template without a layer entry counts as being on layer 0.
            if (grain->value("layer", 0) != grainLayer)
                problems.push_back(
                    {where, "the grains of \"" + grainPath + "\" are not on the McSeasoning layer"});
            // The cup switches gravity on through this component when the grain touches it.
            if (!content::Component(*grain, "Rigidbody"))
                problems.push_back({where, "the grains of \"" + grainPath + "\" have no Rigidbody"});
        }
        // The mixed sundae shows child number - 1 of its toppings.
        const std::string_view model = s.seasonModelName;
        // (0 when the name carries no number: nothing to look for.)
        const int number =
            model.rfind("Seasoning", 0) == 0 ? NumberText::ParseInt(model.substr(9)).value_or(0) : 0;
        // "Seasoning12" gives 12, so the first child needs at least 12 children of its own. When
        // the whole template is missing this is skipped, since that was already listed once and
        // would otherwise repeat for each topping.
        if (mixed && number >= 1 && static_cast<size_t>(number) > toppingCount)
            problems.push_back({where, "McFlurry/1 has no topping " + std::to_string(number) + " for \"" +
                                           s.seasonModelName + "\""});
    }

    if (std::optional<json> scene = content::ReadTemplate("ScenePrefab/GameScene"); !scene)
        problems.push_back({"ScenePrefab/GameScene", "the level scene is missing"});
    else
    {
        CheckCup(*scene, "McCup", problems);
        CheckCup(*scene, "ConeIceCreamContainer", problems);
        // The decoration is placed on the rim: the sundae cup's first child carries the rim mesh.
        const json* cup = content::Child(*scene, "McCup");
        // Points into the scene, and is null when the cup is missing or has no children.
        const json* rim =
            cup && cup->contains("children") && (*cup)["children"].is_array() && !(*cup)["children"].empty()
                ? &(*cup)["children"][0]
                : nullptr;
        // A missing cup was already listed by CheckCup, so the rim is asked for only when the cup
        // exists.
        if (cup && (!rim || !content::HasMesh(*rim)))
            problems.push_back({"ScenePrefab/GameScene McCup", "the first child has no rim mesh"});
        const json* churn = content::Child(*scene, "McChurnMachine");
        // A missing machine, a missing controller and an unresolved switch all end in the one
        // message below.
        const json* shaker = churn ? content::Component(*churn, "McFlurryShakeMachineController") : nullptr;
        if (!shaker || !content::Referenced(*scene, *shaker, "switchOnTran"))
            problems.push_back(
                {"ScenePrefab/GameScene McChurnMachine", "the stirring machine has no switch"});
    }
    std::optional<json> canvas = content::ReadTemplate("UIPrefab/Canvas");
    // The path goes through TapPanel, so a slider placed elsewhere on the canvas is not what is
    // checked. A missing canvas, slider or controller gives the same single problem.
    const json* bar = canvas ? content::Child(*canvas, "TapPanel/ChurnSlider") : nullptr;
    if (!bar || !content::Component(*bar, "ChurnSliderController"))
        problems.push_back(
            {"UIPrefab/Canvas TapPanel/ChurnSlider", "the stir bar has no ChurnSliderController"});
    return problems;
}
} // namespace sundae
