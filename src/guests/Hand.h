#pragma once

#include "engine/core/Component.h"

/// Marks which hand of a guest an object belongs to.
class Hand : public engine::Component
{
public:
    enum class HandSide
    {
        Left = 0,
        Right = 1
    };

    HandSide m_side = HandSide::Left;

    HandSide GetHandSide() const { return m_side; }

    void Deserialize(engine::ComponentReader& reader) override;
};
