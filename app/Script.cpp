/*
 * Turns a script, one JSON object a line, into steps in time order. Load reads the whole file and
 * passes the text to Parse, which checks each line in full and stops at the first fault with a
 * message of the form name:line: reason. Sorting comes last, so after a fault out holds the steps
 * before the bad line in file order, and callers should use it only when no message comes back.
 */
#include "Script.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cstdlib>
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

std::optional<std::string> Script::Parse(const std::string& text, const std::string& name, Script& out)
{
    std::istringstream in(text);
    std::string line;
    int n = 0;
    out.steps.clear();
    while (std::getline(in, line))
    {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++n;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        auto bad = [&](const std::string& why) { return name + ":" + std::to_string(n) + ": " + why; };
        // The false turns exceptions off: malformed text comes back as a discarded value, tested
        // next.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
        ScriptStep s;
        s.line = n;
        // The tests run in this order because get throws on a wrong type, and [] on a missing key
        // would add it as null.
        if (!j.contains("t") || !j["t"].is_number() || !(j["t"].get<double>() >= 0) ||
            j["t"].get<double>() > kMaxRunSeconds)
            return bad("\"t\" must be a number of seconds from 0 to 10000000");
        s.t = j["t"].get<double>();
        if (!j.contains("do") || !j["do"].is_string())
            return bad("\"do\" must be down, move, up, click, select or key");
        s.action = j["do"].get<std::string>();
        if (s.action == "down" || s.action == "move" || s.action == "up")
        {
            for (const char* k : {"x", "y"})
                if (!j.contains(k) || !j[k].is_number() || j[k].get<double>() < 0 || j[k].get<double>() > 1)
                    return bad(std::string("\"") + k + "\" must be a number from 0 to 1");
            s.x = j["x"].get<double>();
            s.y = j["y"].get<double>();
            if (j.contains("finger"))
            {
                if (!j["finger"].is_boolean()) return bad("\"finger\" must be true or false");
                s.isFinger = j["finger"].get<bool>();
            }
        }
        else if (s.action == "click" || s.action == "select")
        {
            if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
                return bad(s.action == "click" ? "\"path\" must name a button"
                                               : "\"path\" must name a drop-down");
            s.path = j["path"].get<std::string>();
            if (s.action == "select")
            {
                // An index past the drop-down's options is the run's to report: only a non-number is
                // malformed.
                if (!j.contains("index") || !j["index"].is_number_integer() ||
                    std::abs(j["index"].get<long long>()) > 1000000000LL)
                    return bad("\"index\" must be a whole option number");
                // The check above limits the number to 1000000000 either way, so it fits an int;
                // negative numbers pass as well.
                s.index = j["index"].get<int>();
            }
        }
        else if (s.action == "key")
        {
            if (!j.contains("key") || !j["key"].is_string()) return bad("\"key\" must name a key");
            // The step keeps the name KeyName returns, not the script's spelling; an empty result
            // is taken as an unknown key.
            s.key = engine::Input::KeyName(j["key"].get<std::string>());
            if (s.key.empty())
                return bad("unknown key \"" + j["key"].get<std::string>() +
                           "\" (SDL key names: Escape, F11, Return...)");
        }
        else
            return bad("unknown action \"" + s.action + "\" (down, move, up, click, select or key)");
        out.steps.push_back(std::move(s));
    }
    // Lines may be written in any order of time. The sort has to be stable: a down and an up both
    // at 1.0 would otherwise be free to swap, and the release would come before its press.
    std::stable_sort(out.steps.begin(), out.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.t < b.t; });
    return std::nullopt;
}
