#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <string>
#include <vector>

namespace engine
{
class Image;
class Transform;
} // namespace engine

class Guest;

/// The container of the level's guest: chooses which guest comes (ordinary, VIP or reward guest), creates
/// it as its child and sends it to the counter.
class Guests : public engine::Component
{
public:
    engine::Transform* targetPos = nullptr;   // its local position is the standing place at the counter
    engine::Transform* popsiclePos = nullptr; // where the finished popsicle is presented
    engine::Image* GuestTargerIcon = nullptr; // the thought bubble; its first child shows the dessert
    bool isSpecialNpc = false;
    /// The ordinary guest templates, as the scene lists them; their number is the number of ordinary
    /// guest kinds. Left empty, every "GuestPrefab/Guest<n>" from 0 up counts.
    std::vector<std::string> guestPrefabs;

    static constexpr const char* kOrdinaryGuestPath = "GuestPrefab/Guest";
    static constexpr const char* kSpecialGuestPath = "GuestPrefab/RewardGuest/Guest";
    /// Where the container stands once the guest has been made.
    static constexpr engine::Vector3 kContainerPlace{12, 3.3f, -3.6f};

    void Deserialize(engine::ComponentReader& reader) override;

    /// Chooses, creates and starts the guest of this level; nullptr (logged) when it cannot be made.
    Guest* CreateGuest();
    engine::Vector3 GetPopsicle() const;

    /// The number of ordinary guest kinds.
    int GuestKindCount() const;
    /// The template path and the number saved as "GuestId" for this level's guest.
    struct Choice
    {
        std::string path;
        int guestId = 0;
    };
    Choice ChooseGuest() const;
};
