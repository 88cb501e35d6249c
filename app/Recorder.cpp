#include "Recorder.h"

#include "engine/input/Screen.h"

#include <algorithm>

using engine::Input;
using engine::Vector2;

std::optional<std::string> Recorder::Open(const std::string& file)
{
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write the record " + file;
    return std::nullopt;
}

void Recorder::WriteStart(const nlohmann::json& start)
{
    out << "# " << start.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

void Recorder::BeginFeeding(double t)
{
    now = t;
    Input::listener = this;
}

void Recorder::EndFeeding()
{
    FlushPointer();
    Input::listener = nullptr;
}

void Recorder::Write(nlohmann::ordered_json line)
{
    out << line.dump() << "\n";
}

void Recorder::Press(const char* action, Vector2 at, bool isFinger)
{
    // Scripts take positions on the screen; a press in the window's margin is kept at its edge.
    double x = std::clamp(static_cast<double>(at.x) / engine::Screen::width, 0.0, 1.0);
    double y = std::clamp(static_cast<double>(at.y) / engine::Screen::height, 0.0, 1.0);
    nlohmann::ordered_json line{{"t", now}, {"do", action}, {"x", x}, {"y", y}};
    if (isFinger) line["finger"] = true;
    Write(std::move(line));
    if (!isFinger)
    {
        written = at;
        isWritten = true;
    }
}

void Recorder::FlushPointer()
{
    if (!isPointerPending) return;
    isPointerPending = false;
    if (isWritten && written.x == pointer.x && written.y == pointer.y) return;
    Press("move", pointer, false);
}

void Recorder::OnPointer(Vector2 p)
{
    // Many motions in one frame are one move: the frame reads only the last.
    pointer = p;
    isPointerPending = true;
}

void Recorder::OnButton(int button, bool down)
{
    // Scripts press the first button only.
    if (button != 0) return;
    isPointerPending = false;
    Press(down ? "down" : "up", pointer, false);
}

void Recorder::OnTouches(const std::vector<engine::Touch>& touches)
{
    // Scripts have one finger: the first.
    for (const engine::Touch& t : touches)
    {
        if (t.fingerId != 0) continue;
        if (t.phase == engine::TouchPhase::Began) Press("down", t.position, true);
        if (t.phase == engine::TouchPhase::Moved) Press("move", t.position, true);
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
            Press("up", t.position, true);
    }
}

void Recorder::OnKey(const std::string& name, bool down)
{
    // A script key is a press and a let-go: the press is what the game acts on.
    if (down) Write({{"t", now}, {"do", "key"}, {"key", name}});
}

void Recorder::Note(const ScriptStep& step)
{
    nlohmann::ordered_json line{{"t", now}, {"do", step.action}, {"path", step.path}};
    if (step.action == "select") line["index"] = step.index;
    Write(std::move(line));
}

bool Recorder::Close()
{
    if (!out.is_open()) return true;
    Input::listener = nullptr;
    out.flush();
    bool ok = static_cast<bool>(out);
    out.close();
    return ok;
}
