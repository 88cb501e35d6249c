#pragma once

#include <optional>
#include <string>
#include <vector>

/// The touches and button presses a headless run feeds, one JSON object a line:
///   {"t": S, "do": "down"|"move"|"up", "x": X, "y": Y}   (X, Y normalised, origin bottom-left)
///     with "finger": true the press is a touch of one finger instead of the mouse button
///   {"t": S, "do": "click", "path": "Canvas/..."}
struct ScriptStep
{
    double t = 0;
    std::string action;
    float x = 0, y = 0;
    std::string path;
    bool isFinger = false;
    int line = 0;
};

struct Script
{
    std::vector<ScriptStep> steps; // in time order (steps with equal times keep file order)

    /// Reads a script file; on a fault returns a one-line message naming the line.
    static std::optional<std::string> Load(const std::string& file, Script& out);
    static std::optional<std::string> Parse(const std::string& text, const std::string& name, Script& out);
    double LastTime() const { return steps.empty() ? 0.0 : steps.back().t; }
};
