#include "ui/ToastManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Dump.h"
#include "sdk/SDKManager.h"
#include "ui/Toast.h"

#include <nlohmann/json.hpp>

namespace
{
std::vector<ToastManager::Shown>& HistoryList()
{
    static std::vector<ToastManager::Shown> shown;
    return shown;
}

// The ad bridge shows its notices here. SDKManager::showNotice is defined (inline) before this line in
// this file, so it is initialised first.
const bool hooked = []
{
    SDKManager::showNotice = [](const std::string& text, float seconds)
    { ToastManager::Show(text, seconds); };
    return engine::Dump::Register("notices",
                                  []
                                  {
                                      nlohmann::json list = nlohmann::json::array();
                                      for (const ToastManager::Shown& s : HistoryList())
                                          list.push_back({{"text", s.text}, {"seconds", s.seconds}});
                                      return list;
                                  });
}();
} // namespace

const std::vector<ToastManager::Shown>& ToastManager::History()
{
    return HistoryList();
}

void ToastManager::ClearHistory()
{
    HistoryList().clear();
}

bool ToastManager::FindNotice()
{
    // Looked up on every call rather than trusting the cached pointers: a scene load deletes the objects
    // they point to, and a new canvas may even reuse the old address.
    canvas = engine::GameObject::Find("Canvas");
    theToast = nullptr;
    curToast = nullptr;
    if (!canvas) return false;
    engine::Transform* t = canvas->transform()->Find("Toast");
    if (!t) return false;
    theToast = t->gameObject();
    curToast = theToast->GetComponent<Toast>();
    return curToast != nullptr;
}

void ToastManager::Show(const std::string& text, float duration)
{
    (void)hooked;
    HistoryList().push_back({text, duration});
    if (!FindNotice())
    {
        engine::Log::Error("There is no notice object Canvas/Toast with a Toast in this scene; not shown: " +
                           text);
        return;
    }
    theToast->transform()->SetAsLastSibling();
    curToast->ShowToast(text, duration);
}
