#pragma once

#include <string>

class RecordReader;

/// One step of the global level sequence.
struct GlobalLevelData
{
    int id = 0;
    int type = 0; // a TargetFood value
    int levelDatasId = 0;
    int npcId = 0;
    std::string backgroundColor;

    void Read(RecordReader& r);
};
