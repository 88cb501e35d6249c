/*
 * Plays a curve from text. Start cuts the data string into entries, and the CreateCurve routine
 * takes them in order, parsing one and then turning the pivot and sliding the trail point frame by
 * frame until that entry's time is up. The entry index, timer and direction live in the component,
 * so a later run goes on from the stored entry. Start has to come first, since it fills the list
 * the routine reads.
 */
#include "streams/TrailMaker.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "streams/TolmCurvedLine3D.h"

#include <charconv>
#include <cmath>

REGISTER_COMPONENT(TrailMaker)

using namespace engine;

namespace
{
// Empty parts are kept: "a;;b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

bool ParseFloat(std::string s, float& out)
{
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t'))
        --e;
    // from_chars accepts no leading plus sign, so it is stepped over here.
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // The number must use up the whole text, so "1.5x" fails; infinities and NaN are refused too.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}
} // namespace

void TrailMaker::Start()
{
    curveData = Split(data, ';');
}

void TrailMaker::Deserialize(ComponentReader& r)
{
    r.Ref("trailParent", trailParent);
    r.Ref("trail", trail);
    r.Read("data", data);
    r.Read("isReverse", isReverse);
    r.Ref("tolmCurvedLine3D", tolmCurvedLine3D);
}

bool TrailMaker::ParseEntry(const std::string& entry, float& duration, float& radius, float& degrees)
{
    std::vector<std::string> p = Split(entry, ',');
    return p.size() == 3 && ParseFloat(p[0], duration) && ParseFloat(p[1], radius) &&
           ParseFloat(p[2], degrees);
}

Routine TrailMaker::CreateCurve()
{
    if (!trailParent || !trail)
    {
        Log::Error("TrailMaker " + name() + ": no pivot or trail point to move");
        co_return;
    }
    while (curIndex >= 0 && curIndex < static_cast<int>(curveData.size()))
    {
        const std::string& entry = curveData[static_cast<size_t>(curIndex)];
        float p0 = 0, p1 = 0, p2 = 0;
        if (!ParseEntry(entry, p0, p1, p2))
        {
            Log::Error("TrailMaker " + name() + ": entry " + std::to_string(curIndex) + " \"" + entry +
                       "\" is not seconds,radius,degrees");
            co_return;
        }
        // With a duration of 0 the frame loop below would be passed over without moving anything.
        if (!(p0 > 0.0f))
        {
            Log::Error("TrailMaker " + name() + ": entry " + std::to_string(curIndex) + " lasts " +
                       entry.substr(0, entry.find(',')) + " seconds; it must last longer than 0");
            co_return;
        }
        while (timer < p0)
        {
            co_await WaitForEndOfFrame{};
            timer += Time::deltaTime;
            trailParent->Rotate({0, p2, 0});
            // For the entry "2,4,3" at timer 0.5, z is 4 - 4 * 0.5 / 2 = 3, or 1 when reversed,
            // and the tube may show 0.25 * 5 = 1.25 units.
            const float z = isReverse ? p1 * timer / p0 : p1 - p1 * timer / p0;
            trail->SetLocalPosition({0, 0, z});
            if (tolmCurvedLine3D) tolmCurvedLine3D->max_length = timer / p0 * 5.0f;
        }
        timer = 0.0f;
        ++curIndex;
        // Entries alternate: one brings z down to 0, the next takes it out again.
        isReverse = !isReverse;
    }
}
