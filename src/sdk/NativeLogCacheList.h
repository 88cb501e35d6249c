#pragma once

#include "sdk/NativeLogCache.h"

#include <mutex>
#include <string>
#include <vector>

/// The native SDK's log lines between its threads and the frame pump. Append may be called on any thread;
/// TakeAll hands the main thread every line in arrival order. Both hold the same lock.
class NativeLogCacheList
{
public:
    void Append(int level, std::string text);
    /// Every cached line, oldest first; the cache is empty afterwards.
    std::vector<NativeLogCache> TakeAll();
    void Clear();
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<NativeLogCache> entries_;
};
