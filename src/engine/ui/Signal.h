#pragma once

#include <functional>
#include <vector>

namespace engine
{
/// A list of actions called together (button clicks, value changes). Listeners added while it runs wait
/// for the next time.
template <class... Args> class Signal
{
public:
    void AddListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const
    {
        auto copy = listeners_;
        for (auto& fn : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};
} // namespace engine
