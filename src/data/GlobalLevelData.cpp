/*
 * Fills one step of the level sequence from the reader, key by key.
 */
#include "data/GlobalLevelData.h"

#include "data/RecordReader.h"

void GlobalLevelData::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("type", type);
    r.Field("levelDatasId", levelDatasId);
    r.Field("npcId", npcId);
    r.Field("backgroundColor", backgroundColor);
}
