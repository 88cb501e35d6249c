/*
 * Turns a mould's parameter text into a RegionDescription, stopping at the first bad field with a
 * reason that quotes it where it can. For example "0;0:0,1.5:0;2,3;5;a,b" gives layout 0 and two
 * regions, the second at (1.5, 0) with time 3 and marker b.
 */
#include "data/RegionDescription.h"

#include "data/NumberText.h"

std::optional<RegionDescription> RegionDescription::Parse(std::string_view param, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<RegionDescription>
    {
        if (error) *error = why;
        return std::nullopt;
    };
    // Split keeps empty pieces, so a trailing semicolon counts as a sixth field and is refused.
    // The exact count also makes the indexes up to fields[4] valid.
    std::vector<std::string_view> fields = NumberText::Split(param, ';');
    if (fields.size() != 5)
        return fail("has " + std::to_string(fields.size()) + " fields separated by ';', not 5");

    RegionDescription d;
    std::optional<int> layout = NumberText::ParseInt(fields[0]);
    if (!layout || *layout < 0 || *layout > 2)
        return fail("layout \"" + std::string(fields[0]) + "\" is not 0, 1 or 2");
    d.layout = *layout;

    // An empty list still yields one empty entry, which fails below, so a parsed description has
    // at least one region.
    for (std::string_view entry : NumberText::Split(fields[1], ','))
    {
        std::vector<std::string_view> xz = NumberText::Split(entry, ':');
        std::optional<float> x, z;
        if (xz.size() == 2)
        {
            x = NumberText::ParseFloat(xz[0]);
            z = NumberText::ParseFloat(xz[1]);
        }
        if (!x || !z) return fail("emitter point \"" + std::string(entry) + "\" is not x:z");
        d.positions.push_back({x.value(), z.value()});
    }
    for (std::string_view entry : NumberText::Split(fields[2], ','))
    {
        std::optional<float> t = NumberText::ParseFloat(entry);
        if (!t) return fail("pouring time \"" + std::string(entry) + "\" is not a number");
        d.times.push_back(*t);
    }
    std::optional<float> maxTime = NumberText::ParseFloat(fields[3]);
    if (!maxTime) return fail("maximum pouring time \"" + std::string(fields[3]) + "\" is not a number");
    d.maxTime = *maxTime;
    for (std::string_view entry : NumberText::Split(fields[4], ','))
    {
        std::string_view name = NumberText::Trim(entry);
        if (name.empty()) return fail("a marker name is empty");
        d.markers.emplace_back(name);
    }
    // The lists were parsed independently; equal lengths let callers use one region index for all
    // three.
    if (d.times.size() != d.positions.size() || d.markers.size() != d.positions.size())
        return fail(std::to_string(d.positions.size()) + " emitter points, " +
                    std::to_string(d.times.size()) + " pouring times and " +
                    std::to_string(d.markers.size()) + " marker names");
    return d;
}
