// Operations of the menus that live on the level driver: staging the dessert for the result and the chosen
// machine skins. The scene upgrades have their own file (GameManagerUpgrade.cpp).
#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Dump.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "level/GameManager.h"
#include "level/Layers.h"
#include "popsicle/ModelController.h"
#include "popsicle/PopsicleSetting.h"
#include "sdk/KeloSDKManager.h"
#include "sdk/SDKManager.h"

#include <nlohmann/json.hpp>
#include <string>

using engine::GameObject;

namespace
{
/// Every descendant of parent (effects included) onto the named layer.
void FindAllSubObjectToChangeLayerDeep(GameObject* parent, const std::string& layerName)
{
    // The parent itself keeps its layer, so a caller that wants the whole object moved must set
    // the parent's layer separately, as ResultPanelShow does. A negative layer number stops the
    // walk before anything is changed.
    int layer = Layers::NameToLayer(layerName);
    if (!parent || layer < 0) return;
    for (engine::Transform* child : parent->transform()->children())
    {
        child->gameObject()->layer = layer;
        FindAllSubObjectToChangeLayerDeep(child->gameObject(), layerName);
    }
}

/// Shows child `index` of a machine container and hides the others. A saved number that names no child (a
/// damaged value, a pot removed from the content) would leave the counter without a machine, so the
/// standard one, child 0, shows instead; the saved value is left as it is.
/// The index of the one shown child of a machine container; -1 when none or several show.
int ShownChild(const GameObject* parent)
{
    int shown = -1;
    if (!parent) return shown;
    for (int i = 0; i < parent->transform()->childCount(); ++i)
        if (parent->transform()->GetChild(i)->gameObject()->activeSelf())
        {
            if (shown >= 0) return -1;
            shown = i;
        }
    return shown;
}

// The machines the level shows: which child of each container and the pan halves' texture.
[[maybe_unused]] const bool potsDumped = engine::Dump::Register(
    "pots",
    []
    {
        GameManager* gm = GameManager::instance;
        if (!gm) return nlohmann::json(nullptr);
        nlohmann::json popsicle = nlohmann::json::array();
        for (const GameObject* container : gm->popsiclePotParts)
            popsicle.push_back(ShownChild(container));
        std::string pan;
        if (!gm->taiyakiPotParts.empty() && gm->taiyakiPotParts[0])
            if (auto* r = gm->taiyakiPotParts[0]->GetComponent<engine::Renderer>(); r && r->sharedMaterial())
                if (auto texture = r->sharedMaterial()->mainTexture()) pan = texture->name;
        return nlohmann::json{
            {"popsicle", popsicle}, {"cyclone", ShownChild(gm->cyclonePotParts)}, {"pan", pan}};
    });

void ShowPotChild(GameObject* parent, int index, const char* key)
{
    if (!parent) return;
    engine::Transform* t = parent->transform();
    for (engine::Transform* child : t->children())
        child->gameObject()->SetActive(false);
    if (t->childCount() == 0)
    {
        engine::Log::Error(parent->Path() + " holds no machine to show");
        return;
    }
    if (index < 0 || index >= t->childCount())
    {
        engine::Log::Error(std::string("Saved ") + key + " " + std::to_string(index) +
                           " names no machine under " + parent->Path() + "; the standard one shows");
        index = 0;
    }
    t->GetChild(index)->gameObject()->SetActive(true);
}
} // namespace

void GameManager::ResultPanelShow()
{
    // The finished dessert goes on the layer only the result camera sees.
    if (IsMakeSnapperBake())
    {
        int layer = Layers::NameToLayer("targetSnapperBake2");
        for (GameObject* piece : {curSnapperHead, curSnapperTail})
            if (piece && layer >= 0) piece->layer = layer;
        if (GameObject* pad = SceneBottomPad()) pad->transform()->SetRotation(engine::Quaternion::identity());
    }
    if (IsMakePopsicle())
    {
        if (GameObject* anchor = ScenePopsicleAnchor())
        {
            int layer = Layers::NameToLayer("targetPopsicle2");
            if (layer >= 0) anchor->layer = layer;
            FindAllSubObjectToChangeLayerDeep(anchor, "targetPopsicle2");
            // Scale 1 in the world: the popsicle and its coat keep the size they had at the dip, however the
            // guest's hand that holds them is scaled.
            engine::Transform* hand = anchor->transform()->parent();
            engine::Vector3 s = hand ? hand->lossyScale() : engine::Vector3::one();
            anchor->transform()->SetLocalScale(
                {s.x != 0 ? 1 / s.x : 1.0f, s.y != 0 ? 1 / s.y : 1.0f, s.z != 0 ? 1 / s.z : 1.0f});
        }
        const ModelBase* model =
            gameData
                ? gameData->FindModel(TargetFood::Popsicle, SavedProgress::GetInt(G::GAME_MODEL_CUR_ID, 0))
                : nullptr;
        float scale = model && model->resultScale != 0 ? model->resultScale : 1.0f;
        GameObject* body = ScenePopsicle() ? ScenePopsicle() : (popsicle ? popsicle->gameObject() : nullptr);
        if (body) body->transform()->SetLocalScale({scale, scale, scale});
        if (foodCamera && popsicle && popsicle->cameraPos)
        {
            foodCamera->transform()->SetParent(popsicle->cameraPos->transform(), false);
            foodCamera->transform()->SetLocalRotation(engine::Quaternion::identity());
            float stickDepth = modelController ? modelController->stickDepth : 0.0f;
            foodCamera->transform()->SetLocalPosition({0, stickDepth - 0.98f, 0});
        }
    }
    if (foodCamera) foodCamera->SetActive(true);
    if (MainLight) MainLight->transform()->SetLocalRotation(origMainLightRot);
    if (emojiBox) emojiBox->SetActive(false);
    if (specialNpcPopsicleFx) specialNpcPopsicleFx->SetActive(false);

    int level = SavedProgress::GameLevel();
    SDKManager::LogDesignEvent("um_g_game_complete", {"um_g_current_level", level});
    KeloSDKManager::Instance().ReportData(
        "process", EventMap{{"level", std::to_string(level)},
                            {"decorate", std::to_string(SavedProgress::GetInt(G::UNLOCK_ORDER, 1))},
                            {"time", std::to_string(static_cast<int>(engine::Time::time - eventTime))},
                            {"scene", "1"},
                            {"rank", "level,decorate,time,scene"}});
}

void GameManager::ShowPot()
{
    int popsiclePot = SavedProgress::GetInt(G::POPSICLE_POT, 0);
    for (GameObject* container : popsiclePotParts)
        ShowPotChild(container, popsiclePot, G::POPSICLE_POT);
    ShowPotChild(cyclonePotParts, SavedProgress::GetInt(G::CYCLONE_POT, 0), G::CYCLONE_POT);

    std::string pan = SavedProgress::GetString(G::TAIYAKI_POT);
    if (SavedProgress::IsDefaultTaiyakiPot(pan)) return;
    std::string path = "Pot/" + pan;
    std::shared_ptr<engine::Texture2D> texture = engine::Resources::TryLoad<engine::Texture2D>(path);
    if (!texture)
    {
        // An empty texture would paint the pan blank; the standard pan is the better fallback.
        engine::Log::Error("Saved " + std::string(G::TAIYAKI_POT) + " \"" + pan + "\" has no texture " +
                           path + "; the standard pan shows");
        return;
    }
    for (GameObject* part : taiyakiPotParts)
    {
        auto* renderer = part ? part->GetComponent<engine::Renderer>() : nullptr;
        if (engine::Material* material = renderer ? renderer->material() : nullptr)
            material->SetMainTexture(texture);
        else if (part)
            engine::Log::Error(part->Path() + " has no material for the pan texture " + path);
    }
}
