/*
 * Both the button's click listener and the timer set up in Start end in Return, which asks the
 * engine for Scenes::INDEX_SCENE and does nothing when no engine instance exists.
 */
#include "ui/ReturnToIndexScene.h"

#include "data/Scenes.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(ReturnToIndexScene)

void ReturnToIndexScene::Deserialize(engine::ComponentReader& r)
{
    r.Read("delay", delay);
}

void ReturnToIndexScene::Start()
{
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { Return(); });
    if (delay > 0) Invoke("Return", delay, [this] { Return(); });
}

void ReturnToIndexScene::Return()
{
    if (engine::Engine::instance) engine::Engine::instance->LoadScene(Scenes::INDEX_SCENE);
}
