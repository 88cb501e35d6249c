#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The string-to-string map of a report. Entries keep the order they were first added in, because the JSON
/// text sent to the publisher SDK lists them in that order; setting a key again replaces its value in place.
class EventMap
{
public:
    using Entry = std::pair<std::string, std::string>;

    EventMap() = default;
    EventMap(std::initializer_list<Entry> entries)
    {
        for (const Entry& e : entries)
            Set(e.first, e.second);
    }

    void Set(std::string_view key, std::string_view value)
    {
        for (Entry& e : entries_)
            if (e.first == key)
            {
                e.second = std::string(value);
                return;
            }
        entries_.emplace_back(std::string(key), std::string(value));
    }
    /// The value under key, or nullptr.
    const std::string* Find(std::string_view key) const
    {
        for (const Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const EventMap&) const = default;

private:
    std::vector<Entry> entries_;
};
