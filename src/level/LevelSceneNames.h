#pragma once
// The objects of the level scene (the scene file and the templates it names) that the level reaches by
// name. The driver resolves them once when the scene loads, inactive ones included, into fields of
// SceneRefs; the content checker reports each name the content lacks.

#include "data/ContentChecker.h"
#include "level/LevelState.h"

#include <vector>

namespace engine
{
class Scene;
}

namespace levelscene
{
struct Name
{
    const char* name;
    engine::GameObject* SceneRefs::*field;
};

/// Every name the level resolves, with the field it fills.
const std::vector<Name>& Names();

/// Fills the fields from the scene's objects; a name the scene lacks is one logged error and a null field.
void Resolve(const engine::Scene& scene, SceneRefs& refs);

/// Reads the level scene's file and every template it names (through the resource search paths) and gives a
/// problem for each name of Names() that none of them holds.
std::vector<ContentProblem> CheckContent();
} // namespace levelscene
