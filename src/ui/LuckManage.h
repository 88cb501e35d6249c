#pragma once

#include "engine/core/Component.h"

/// Turns a wheel slot into the angle the wheel spins to: whole turns first, then the slot's place.
class LuckManage : public engine::Component
{
public:
    static inline LuckManage* _instance = nullptr;

    int luckNum = 0;
    int rotationNum = 8; // whole turns per spin

    ~LuckManage() override;
    void Deserialize(engine::ComponentReader& reader) override;
    void Awake() override;

    /// rotationNum turns plus 0, 60, ... 300 degrees for slots 1 to 6; any other number adds nothing.
    int RewardNumber(int _num) const { return Angle(_num, rotationNum); }
    static int Angle(int slot, int turns);
};
