#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/// Hash of a (kind, key) pair, for the indexes keyed by taste kind, food or turntable.
struct PairHash
{
    template <class A, class B> size_t operator()(const std::pair<A, B>& p) const
    {
        size_t h = std::hash<A>{}(p.first);
        return h ^ (std::hash<B>{}(p.second) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

/// An index over content records. Storing a key again replaces the value but keeps the place where the key
/// was first stored, and the index enumerates in that order: consumers that walk an index in full (the
/// unlockables, the turntable goods) see the content's own order.
template <class K, class V, class Hash = std::hash<K>> class OrderedDict
{
public:
    using Entry = std::pair<K, V>;

    void Set(const K& key, V value)
    {
        auto [it, isNew] = positions_.try_emplace(key, entries_.size());
        if (isNew)
            entries_.emplace_back(key, std::move(value));
        else
            entries_[it->second].second = std::move(value);
    }

    /// The value stored under key, or nullptr.
    const V* Find(const K& key) const
    {
        auto it = positions_.find(key);
        return it == positions_.end() ? nullptr : &entries_[it->second].second;
    }
    V* Find(const K& key)
    {
        auto it = positions_.find(key);
        return it == positions_.end() ? nullptr : &entries_[it->second].second;
    }
    /// For indexes of pointers: the record under key, or nullptr.
    V Get(const K& key) const
    {
        const V* v = Find(key);
        return v ? *v : V{};
    }
    bool Contains(const K& key) const { return positions_.contains(key); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear()
    {
        entries_.clear();
        positions_.clear();
    }

    /// Entries in first-stored order.
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const Entry& at(size_t index) const { return entries_.at(index); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, Hash> positions_;
};
