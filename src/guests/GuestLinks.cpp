/*
 * Passes the guests' requests on to the interface, the scene and the audio, holding no state of
 * its own. An absent bubble, scene or audio manager makes a call do nothing or return nullptr, so
 * callers need not test for them first.
 */
#include "guests/GuestLinks.h"

#include "audio/AudioManager.h"
#include "desserts/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

using namespace engine;

void GuestLinks::ShowBubbleAt(Image* bubble, Vector3 screenPoint)
{
    if (!bubble) return;
    // Screen-space interface positions are screen pixels; the bubble keeps its own depth.
    Transform* t = bubble->transform();
    t->SetPosition({screenPoint.x, screenPoint.y, t->position().z});
    // Activated after the move, so the bubble does not appear at its old place.
    bubble->gameObject()->SetActive(true);
}

void GuestLinks::SetBubblePicture(Image* bubble, const std::string& spritePath)
{
    if (!bubble) return;
    Transform* t = bubble->transform();
    // The picture is a child of the bubble, so the bubble's own image stays unchanged.
    Image* picture = t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
    if (!picture)
    {
        Log::Error("The guest's thought bubble " + bubble->gameObject()->Path() +
                   " has no picture image as its first child");
        return;
    }
    picture->SetSprite(spritePath);
}

GameObject* GuestLinks::BottomPad()
{
    return GameScene::instance ? GameScene::instance->GetBottomPad() : nullptr;
}

// A dessert that matches neither branch falls through without a sound or a log entry.
void GuestLinks::PlayEatSound(TargetFood food)
{
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    if (food == TargetFood::Popsicle)
        audio->PlaySfx(audio->eat_popsicle, 0, 1);
    else if (food == TargetFood::SnapperBake)
        audio->PlaySfx(audio->eat_taiyaki, 0, 1);
}
