/*
 * Picks the guest for the current level, creates it under this container and starts its behaviour.
 * ChooseGuest turns the level data and saved progress into a template path and an id; CreateGuest
 * saves that id, instantiates the template, positions guest and container, fills the bubble and
 * hands over to Guest::GuestBehaviour. A replay, marked by G::GAME_RESET, reuses the saved id for
 * ordinary and VIP guests and skips the walk. The state of the resulting guest can be read through
 * the headless dump.
 */
#include "guests/Guests.h"

#include "data/G.h"
#include "data/SavedProgress.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/platform/Dump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "guests/Guest.h"
#include "guests/GuestLinks.h"
#include "level/LevelDriver.h"

#include <algorithm>

using namespace engine;

REGISTER_COMPONENT(Guests)

namespace
{
Json ToJson(Vector3 v)
{
    return Json::array({v.x, v.y, v.z});
}

/// The level's guest as the headless dump reports it.
Json GuestDump()
{
    LevelDriver* gm = LevelDriver::Current();
    Guests* box = gm && gm->guests ? gm->guests->GetComponent<Guests>() : nullptr;
    // The true argument includes inactive objects, so a hidden guest is reported too.
    Guest* guest = box ? box->gameObject()->GetComponentInChildren<Guest>(true) : nullptr;
    if (!guest) return nullptr;
    Transform* t = guest->transform();
    Json out = {
        {"name", guest->gameObject()->name},
        {"guestId", PreferenceStore::GetInt(G::GAME_GUEST_ID, 0)},
        {"localPosition", ToJson(t->localPosition())},
        {"position", ToJson(t->position())},
        {"lossyScale", ToJson(t->lossyScale())},
        {"targetPos", ToJson(guest->targetPos)},
        {"localScale", ToJson(t->localScale())},
        {"localEulerAngles", ToJson(t->localEulerAngles())},
        {"walkedIn", guest->hasWalkedIn()},
        {"state", guest->anim ? guest->anim->CurrentStateName() : std::string()},
        {"bubbleShown", box->GuestTargerIcon && box->GuestTargerIcon->gameObject()->activeInHierarchy()},
        {"vipEffectShown", gm->specialNpcPopsicleFx && gm->specialNpcPopsicleFx->activeSelf()}};
    return out;
}
// The constant exists for its initialiser, which registers the section during static
// initialisation.
[[maybe_unused]] const bool dumped = Dump::Register("guest", GuestDump);
} // namespace

void Guests::Deserialize(ComponentReader& reader)
{
    reader.Ref("targetPos", targetPos);
    reader.Ref("popsiclePos", popsiclePos);
    reader.Ref("GuestTargerIcon", GuestTargerIcon);
    reader.Read("isSpecialNpc", isSpecialNpc);
    reader.Read("guestPrefabs", guestPrefabs);
}

Vector3 Guests::GetPopsicle() const
{
    return popsiclePos ? popsiclePos->position() : Vector3::zero();
}

int Guests::GuestKindCount() const
{
    // Only the length of the list matters here: ChooseGuest builds the path from the number, not
    // from the entries.
    if (!guestPrefabs.empty()) return static_cast<int>(guestPrefabs.size());
    int n = 0;
    // Counting stops at the first gap: with Guest0, Guest1 and Guest3 the result is 2. The cap of
    // 1000 bounds the search.
    while (n < 1000 && Prefab::Exists(kOrdinaryGuestPath + std::to_string(n)))
        ++n;
    return n;
}

Guests::Choice Guests::ChooseGuest() const
{
    LevelDriver* gm = LevelDriver::Current();
    bool isReset = SavedProgress::GetInt(G::GAME_RESET, 0) == 1;
    int n = GuestKindCount();
    int ordinary = 0;
    // The check avoids a modulo by zero and a clamp with an upper bound of -1. With five kinds,
    // level 7 gives (7 - 1) % 5 = 1, and a saved id of 9 on a replay becomes 4.
    if (n > 0)
    {
        // A saved id from an older, longer guest list (or a bad value) still names a guest we have.
        ordinary = isReset ? std::clamp(SavedProgress::GetInt(G::GAME_GUEST_ID, 0), 0, n - 1)
                           : (SavedProgress::GameLevel() - 1) % n;
    }

    int npcId = gm ? gm->globalLevelData.npcId : 0;
    // Although the method is const, choosing has this lasting side effect, and it happens on
    // reward levels as well.
    if (npcId != 0) PreferenceStore::SetInt(G::SPECIAL_NPC_LEVEL, 1);
    // Reward levels come first and take their guest from the level even on a replay.
    if (gm && gm->IsRewardLevel())
    {
        int id = gm->CurrentRewardLevel()->npcName;
        return {kSpecialGuestPath + std::to_string(id), id};
    }
    if (npcId > 0)
    {
        int id = isReset ? SavedProgress::GetInt(G::GAME_GUEST_ID, 1) : npcId;
        return {kSpecialGuestPath + std::to_string(id), id};
    }
    // Tested last because reward and VIP guests need no ordinary templates. The empty path tells
    // CreateGuest that there is nobody to make.
    if (n == 0) return {};
    return {kOrdinaryGuestPath + std::to_string(ordinary), ordinary};
}

Guest* Guests::CreateGuest()
{
    LevelDriver* gm = LevelDriver::Current();
    bool isReset = SavedProgress::GetInt(G::GAME_RESET, 0) == 1;
    Choice choice = ChooseGuest();
    if (choice.path.empty())
    {
        Log::Error("No ordinary guest templates (" + std::string(kOrdinaryGuestPath) +
                   "0 ...): the level has no guest");
        return nullptr;
    }
    // Stored before the template is instantiated, so the id stays recorded even if creation fails
    // below.
    PreferenceStore::SetInt(G::GAME_GUEST_ID, choice.guestId);

    GameObject* go = Prefab::Instantiate(choice.path, transform());
    Guest* guest = go ? go->GetComponent<Guest>() : nullptr;
    if (!guest)
    {
        Log::Error("Guest template " + choice.path + (go ? " has no Guest component" : " could not be made"));
        if (go) GameObject::Destroy(go);
        return nullptr;
    }
    go->transform()->SetLocalScale(Vector3::zero());
    // Subtracting the container's position puts the guest at world (1, 0, 0) if the container is
    // neither rotated nor scaled: from (2, 3, 0) the local position is (-1, -3, 0). It has to
    // happen before the container moves.
    go->transform()->SetLocalPosition(Vector3(1, 0, 0) - transform()->position());

    // On a replay GuestBehaviour projects the head position for the bubble straight away, so the
    // container must already stand in its final place. A walking guest leaves time for the short
    // tween.
    if (isReset)
        transform()->SetPosition(kContainerPlace);
    else
        Tween::Move(transform(), kContainerPlace, 0.1f);

    std::string iconName = gm && gm->levelData ? gm->levelData->targetIconName : std::string();
    bool isPopsicle = !gm || gm->curTargetFood == TargetFood::Popsicle;
    GuestLinks::SetBubblePicture(
        GuestTargerIcon,
        (isPopsicle ? "SpritePrefab/TargetPopsicle/" : "SpritePrefab/TargetSnapperBake/") + iconName);

    guest->wantedItemId = iconName;
    // Must be set before GuestBehaviour, which reads it as the standing place. The marker's local
    // position is taken over without conversion; a missing marker means the container's own
    // origin.
    guest->targetPos = targetPos ? targetPos->localPosition() : Vector3::zero();
    guest->GuestBehaviour(isReset);
    return guest;
}
