// The small scene that stands in when no game scene is asked for: a probe that counts presses and keys,
// and a button, so the runner's script and dump can be checked end to end.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Clickable.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"

namespace
{
using namespace engine;

// Turns input into preferences instead of keeping it in members, so what a script fed can be read
// back from the store after the run.
class TestSceneProbe : public Component
{
public:
    void Start() override { Log::Info("Test scene started"); }
    void Update() override
    {
        if (Input::GetMouseButtonDown(0))
            PreferenceStore::SetInt("TestDowns", PreferenceStore::GetInt("TestDowns") + 1);
        if (Input::GetMouseButtonUp(0))
        {
            PreferenceStore::SetInt("TestUps", PreferenceStore::GetInt("TestUps") + 1);
            Vector3 p = Input::mousePosition();
            // The casts drop the fraction, so a release at 374.9, 10.2 is stored as "374,10".
            PreferenceStore::SetString("TestLastUp", std::to_string(static_cast<int>(p.x)) + "," +
                                                         std::to_string(static_cast<int>(p.y)));
        }
        // The keys the game acts on, in the order they were pressed.
        for (const char* key : {"Escape", "F11", "Return"})
            if (Input::GetKeyDown(key))
            {
                // The list grows by one name a press: Escape and later F11 give "Escape,F11". Keys
                // that go down in the same frame are added in the order of the array.
                std::string keys = PreferenceStore::GetString("TestKeys");
                PreferenceStore::SetString("TestKeys", keys.empty() ? key : keys + "," + key);
            }
    }
};

// Implements Clickable by itself, with no image or label, which is enough for a click by path.
class TestSceneButton : public Component, public Clickable
{
public:
    // An inactive button refuses clicks, which is what sets HiddenButton apart from TestButton.
    bool CanClick() const override { return isActiveAndEnabled(); }
    void Click() override
    {
        // Both buttons add to this one count, so a click that got through to the hidden one would
        // show up here.
        PreferenceStore::SetInt("TestClicks", PreferenceStore::GetInt("TestClicks") + 1);
    }
};

// The initialiser runs for its side effect as the program starts, which makes the scene known by
// name; the objects are created only when the callback runs.
[[maybe_unused]] const bool registered = []
{
    Engine::RegisterBuiltinScene("TestScene",
                                 [](Scene&)
                                 {
                                     GameObject* probe = GameObject::Create("Probe");
                                     probe->AddComponent<TestSceneProbe>();
                                     // A plain object without a Canvas component: it gives the
                                     // buttons a parent, and with it the path "Canvas/TestButton".
                                     GameObject* canvas = GameObject::Create("Canvas");
                                     GameObject* button =
                                         GameObject::Create("TestButton", canvas->transform());
                                     button->AddComponent<TestSceneButton>();
                                     GameObject* hidden =
                                         GameObject::Create("HiddenButton", canvas->transform());
                                     hidden->AddComponent<TestSceneButton>();
                                     hidden->SetActive(false);
                                 });
    return true;
}();
} // namespace
