/*
 * Stops the game by setting the time scale to 0, puts the earlier scale back on resuming, and
 * shows a panel with two buttons in between. The state sits in two file-level flags: PausePanel
 * changes paused on Escape or the Resume button, and the Quit button sets quit. The accessors hand
 * these flags out, and a dump entry reports paused beside the game time. Install builds the tree
 * and has to run before Escape does anything.
 */
#include "PauseMenu.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Dump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace sweetshop
{
namespace
{
using namespace engine;

bool paused = false;
// Goes from false to true and is not set back, so quitAsked stays true after one press.
bool quit = false;

class PausePanel : public Component
{
public:
    GameObject* panel = nullptr;

    void Update() override
    {
        if (Input::GetKeyDown("Escape")) paused ? Resume() : Pause();
    }
    void Pause()
    {
        // A second Pause would save the scale of 0 set by the first, and Resume would then leave
        // the game standing still.
        if (paused) return;
        // What the time scale was (an advertisement may hold it at 0 already) is what resuming restores.
        scaleBefore_ = Time::timeScale;
        Time::timeScale = 0.0f;
        paused = true;
        if (panel) panel->SetActive(true);
    }
    void Resume()
    {
        // Without this, a Resume while running would write an old saved scale over whatever the
        // time scale is now.
        if (!paused) return;
        Time::timeScale = scaleBefore_;
        paused = false;
        if (panel) panel->SetActive(false);
    }

private:
    float scaleBefore_ = 1.0f;
};

// With both anchors at one point, size is the size itself; with anchors from {0, 0} to {1, 1}, a
// size of zero makes the object fill its parent.
RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 position)
{
    RectTransform* rt = RectTransform::Ensure(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(GameObject* parent, const char* name, const char* text, int size)
{
    GameObject* go = GameObject::Create(name, parent->transform());
    Place(go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->SetFont("Font/DejaVuSans-Bold");
    // The label covers the whole button, so it must not take the taps meant for the button under
    // it.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(GameObject* parent, const char* name, const char* text, float y)
{
    GameObject* go = GameObject::Create(name, parent->transform());
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 110}, {0, y});
    auto* back = go->AddComponent<Image>();
    back->color = Color(1.0f, 0.93f, 0.82f, 1.0f);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = back;
    Label(go, "Text", text, 44)->color = Color(0.35f, 0.16f, 0.22f, 1.0f);
    return button;
}

// Whether the game is paused and its scaled time, which stands still while it is.
[[maybe_unused]] const bool dumped = Dump::Register(
    "pause",
    [] {
        return nlohmann::json{{"paused", paused}, {"gameTime", Time::time}, {"timeScale", Time::timeScale}};
    });
} // namespace

void PauseMenu::Install()
{
    GameObject* root = GameObject::Create("PauseMenu");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 32000; // over every other canvas
    // Sits on the root and not on the panel, because the panel is switched off while the game runs
    // and Escape still has to be heard.
    auto* pause = root->AddComponent<PausePanel>();

    // A dimmed screen that takes every tap while paused, with the two buttons on it.
    GameObject* panel = GameObject::Create("Panel", root->transform());
    Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    GameObject* title = GameObject::Create("Title", panel->transform());
    Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 120}, {0, 220});
    Label(title, "Text", "PAUSED", 72);
    // The captured pointer stays good because the button and the component belong to the same
    // tree, which is kept across scene loads.
    MakeButton(panel, "Resume", "RESUME", 40)->onClick.AddListener([pause] { pause->Resume(); });
    MakeButton(panel, "Quit", "QUIT", -110)->onClick.AddListener([] { quit = true; });
    // Starts hidden to match paused being false.
    panel->SetActive(false);
    pause->panel = panel;
    GameObject::KeepAcrossLoads(root);
}

bool PauseMenu::isPaused()
{
    return paused;
}

bool PauseMenu::quitAsked()
{
    return quit;
}
} // namespace sweetshop
