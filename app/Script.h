#pragma once

#include <optional>
#include <string>
#include <vector>

/// The touches, button presses and keys a run feeds, one JSON object a line (lines starting with '#'
/// are comments):
///   {"t": S, "do": "down"|"move"|"up", "x": X, "y": Y}   (X, Y normalised, origin bottom-left)
///     with "finger": true the press is a touch of one finger instead of the mouse button
///   {"t": S, "do": "click", "path": "Canvas/..."}
///   {"t": S, "do": "select", "path": "Canvas/...", "index": N}   option N of a drop-down
///   {"t": S, "do": "key", "key": "Escape"}   presses and lets go of a key (SDL key names)
/// The longest run a script or --seconds may ask for: ten million seconds of frames still count in an int.
constexpr double kMaxRunSeconds = 1e7;

struct ScriptStep
{
    double t = 0;
    std::string action;
    double x = 0, y = 0;
    std::string path;
    int index = 0;
    std::string key;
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
