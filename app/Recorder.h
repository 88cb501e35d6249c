#pragma once

#include "Script.h"
#include "engine/input/Input.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

/// Writes what the player feeds a window run (mouse, the first finger, keys, and a script's clicks and
/// picks) as the script lines --script reads, stamped with the frame they were fed in, so the file
/// replays headless to the same run. Only what is fed between frames is heard: the built-in player's own
/// presses are not the player's.
class Recorder : public engine::InputListener
{
public:
    /// Opens the file for writing (emptying it); on failure returns the one-line reason.
    std::optional<std::string> Open(const std::string& file);
    bool IsOpen() const { return out.is_open(); }
    /// The first line: a comment with what the run started from (seed, clock, preferences).
    void WriteStart(const nlohmann::json& start);
    /// Listens to what is fed for the frame starting at t seconds, until EndFeeding.
    void BeginFeeding(double t);
    void EndFeeding();
    /// A script step that does not go through the input (a click or a pick): written as it is.
    void Note(const ScriptStep& step);
    /// Flushes; false when the file could not be written in full.
    bool Close();

    void OnPointer(engine::Vector2 pixelsBottomLeft) override;
    void OnButton(int button, bool down) override;
    void OnTouches(const std::vector<engine::Touch>& touches) override;
    void OnKey(const std::string& name, bool down) override;

private:
    std::ofstream out;
    double now = 0;
    engine::Vector2 pointer{};
    bool isPointerPending = false;
    bool isWritten = false;
    engine::Vector2 written{};

    void Write(nlohmann::ordered_json line);
    void Press(const char* action, engine::Vector2 at, bool isFinger);
    void FlushPointer();
};
