// The driver's part of the ratings shown during play: the pour percentage once a pour ends.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "level/GameManager.h"
#include "ui/CelebrationController.h"

#include <algorithm>
#include <cmath>
#include <string>

void GameManager::CreatPictureByValue()
{
    size_t i = static_cast<size_t>(std::max(0, curEmitterIndex));
    if (i >= EmitterTimes.size() || EmitterTimes[i] <= 0)
    {
        engine::Log::Error("The pour of region " + std::to_string(curEmitterIndex + 1) +
                           " has no pour time; its rating is not shown");
        return;
    }
    // A pour of exactly the taste's time rates 85.
    double full = static_cast<double>(EmitterTimes[i]) * 100.0 / 85.0;
    int value = static_cast<int>(std::min(std::trunc(static_cast<double>(pourTime) / full * 100.0), 100.0));
    engine::GameObject* text = engine::Prefab::Instantiate("SpritePrefab/CelebrationText",
                                                           tapPanel ? tapPanel->transform() : nullptr);
    if (!text) return; // logged by the loader
    if (auto* celebration = text->GetComponent<CelebrationController>())
        celebration->CreatPictureByValue(value);
    else
        engine::Log::Error("SpritePrefab/CelebrationText has no CelebrationController");
}
