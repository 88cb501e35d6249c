/*
 * Lines gather in one vector that Append extends and TakeAll empties in a single swap, with each
 * access made under the same mutex.
 */
#include "sdk/NativeLogCacheList.h"

void NativeLogCacheList::Append(int level, std::string text)
{
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::move(text)});
}

std::vector<NativeLogCache> NativeLogCacheList::TakeAll()
{
    std::vector<NativeLogCache> taken;
    std::lock_guard lock(mutex_);
    // The swap costs the same for any number of lines, so logging threads wait only briefly.
    taken.swap(entries_);
    return taken;
}

void NativeLogCacheList::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t NativeLogCacheList::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}
