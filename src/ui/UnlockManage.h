#pragma once

#include "data/ContentRecords.h"
#include "engine/core/Component.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class GameData;

namespace engine
{
class Sprite;
}

/// Which items of the unlock queue are unlocked. The flags live on the game data's UnlockGoods records and
/// in the saved "IsUnlock" text, one "1," or "0," per record in table order. Other menus ask it for items
/// and their pictures.
class UnlockManage : public engine::Component
{
public:
    static inline UnlockManage* _instance = nullptr;

    ~UnlockManage() override;
    void Awake() override;
    void OnDestroy() override;

    /// Loads the flags from "IsUnlock" onto the records, appending entries for records the text lacks.
    void UnlockInit();
    /// Writes the records' flags back to "IsUnlock".
    void RenewUnlockData();
    /// 1 when a record of that type and typeId is unlocked in the saved text (entry id - 1), else 0.
    int IsUnlock(const std::string& _type, int _id);
    /// The first record with that type and typeId, or nullptr.
    UnlockGoods* GetUnlockGoods(const std::string& _type, int _typeId);
    /// The first record with that place in the queue; nullptr for 0 or an order no record has.
    UnlockGoods* GetUnlockGoods(int _unlockOrder);
    /// The item's [locked, unlocked] pictures; both empty for a type without pictures.
    std::array<std::shared_ptr<engine::Sprite>, 2> GetRelevantObjectIcon(const UnlockGoods* _goods);
    /// The resource paths behind GetRelevantObjectIcon; both empty when there is nothing to show.
    static std::array<std::string, 2> RelevantObjectIconPaths(const GameData& gd, const UnlockGoods& goods);
    /// The item's display name (not yet localised), empty when it has none.
    static std::string UnlockTypeName(const UnlockGoods* _goods);
    /// Gives the tastes and mould shapes named by items unlockNum 1 (unlocked) or 999 (locked).
    void UnlockNumInit();
    /// Marks an item unlocked and saves the flags (an item won or bought by an advertisement).
    void MarkUnlocked(UnlockGoods* goods);

    /// The flags text of a fresh install: "1," for the records unlocked from the start, "0," otherwise.
    static std::string BuildFlags(const GameData& gd);

private:
    /// Loads the game data and the flags when this scene has not done so, or when the game data was
    /// reloaded since (a reload brings fresh records without the flags).
    GameData* EnsureFlags();
    std::weak_ptr<GameData> flagsFor_;
};
