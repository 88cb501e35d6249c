/*
 * Fills a taste from its JSON record and parses its colour text only when the colour is asked for.
 */
#include "data/TasteBase.h"

#include "data/G.h"
#include "data/RecordReader.h"

engine::Color TasteBase::GetColor()
{
    // Clear doubles as "not parsed yet", so a text that yields clear is parsed again on each call.
    if (_color != engine::Color::clear()) return _color;
    _color = G::ColorFromString(tasteColor);
    return _color;
}

void TasteBase::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("tasteName", tasteName);
    r.Field("tasteColor", tasteColor);
    r.Field("mixColor1Base", mixColor1Base);
    r.Field("mixColor2Shadow", mixColor2Shadow);
    r.Field("sectionColor", sectionColor);
    r.Field("tasteIcon", tasteIcon);
    r.Field("unlockNum", unlockNum);
    r.Field("withoutIds", withoutIds);
    r.Field("VIPname", VIPname);
}
