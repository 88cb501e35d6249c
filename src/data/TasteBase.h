#pragma once

#include "engine/core/Color.h"

#include <string>
#include <vector>

class RecordReader;

/// A taste of one kind (popsicle liquid, taiyaki batter, taiyaki filling).
struct TasteBase
{
    int id = 0;
    std::string tasteName;
    std::string tasteColor;
    std::string mixColor1Base;
    std::string mixColor2Shadow;
    std::string sectionColor;
    std::string tasteIcon;
    int unlockNum = 0;
    std::vector<int> withoutIds;
    int VIPname = 0;

    /// Cache, not read from the file: the parsed tasteColor; transparent black until first parsed.
    engine::Color _color = engine::Color::clear();

    /// The popsicle-kind colour "r,g,b", parsed on first use and kept.
    engine::Color GetColor();

    void Read(RecordReader& r);
};

/// Popsicle liquid taste, also the taste of the sundae and the cone.
struct Popsicle : TasteBase
{
};

/// Taiyaki batter (outside).
struct SnapperBakeTasteOut : TasteBase
{
};

/// Taiyaki filling (inside).
struct SnapperBakeTasteIn : TasteBase
{
};
