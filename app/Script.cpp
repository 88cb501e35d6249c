/*
 * Reads a script of timed input steps from JSON Lines text and checks it in full before a run
 * begins. Load fetches the whole file and hands the text to Parse, which turns each non-blank line
 * into one ScriptStep and then sorts the steps by time. The frame loop in main walks the list with
 * a single forward cursor, so it depends on that order.
 */
#include "Script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

std::optional<std::string> Script::Load(const std::string& file, Script& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read script " + file;
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file, out);
}

// Replaces the steps already in out. After a fault, out holds the unsorted steps of the lines
// before it, so it is usable only when nullopt comes back.
std::optional<std::string> Script::Parse(const std::string& text, const std::string& name, Script& out)
{
    std::istringstream in(text);
    std::string line;
    int n = 0;
    out.steps.clear();
    while (std::getline(in, line))
    {
        ++n;
        // Blank lines are skipped after n has counted them, so messages give the line number an
        // editor shows. The \r covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto bad = [&](const std::string& why) { return name + ":" + std::to_string(n) + ": " + why; };
        // The false argument switches exceptions off; a syntax error then shows up as a discarded
        // value.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
        ScriptStep s;
        s.line = n;
        if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0)
            return bad("\"t\" must be a number of seconds (0 or more)");
        s.t = j["t"].get<double>();
        if (!j.contains("do") || !j["do"].is_string()) return bad("\"do\" must be down, move, up or click");
        s.action = j["do"].get<std::string>();
        if (s.action == "down" || s.action == "move" || s.action == "up")
        {
            // Both coordinates are required for "up" as well, since FeedStep moves the pointer on
            // that action too.
            for (const char* k : {"x", "y"})
                if (!j.contains(k) || !j[k].is_number() || j[k].get<double>() < 0 || j[k].get<double>() > 1)
                    return bad(std::string("\"") + k + "\" must be a number from 0 to 1");
            s.x = j["x"].get<float>();
            s.y = j["y"].get<float>();
            if (j.contains("finger"))
            {
                if (!j["finger"].is_boolean()) return bad("\"finger\" must be true or false");
                s.isFinger = j["finger"].get<bool>();
            }
        }
        else if (s.action == "click")
        {
            if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
                return bad("\"path\" must name a button");
            s.path = j["path"].get<std::string>();
        }
        else
            return bad("unknown action \"" + s.action + "\" (down, move, up or click)");
        out.steps.push_back(std::move(s));
    }
    // Stability matters when a down and an up share one time: swapping them would leave the button
    // held.
    std::stable_sort(out.steps.begin(), out.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.t < b.t; });
    return std::nullopt;
}
