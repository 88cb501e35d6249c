/*
 * Gathers what each drawn frame cost and turns it into totals, frame rates and a JSON report.
 * RenderStats::Add stores each frame in a growing history and its time in a small ring. The
 * overall rate comes from the first and last times, the recent rate from the ring, and ToJson
 * summarises the history.
 */
#include "engine/render/RenderStats.h"

#include <algorithm>
#include <cmath>

namespace engine
{
// The names follow the order of the Part enum and have to change with it.
const char* FrameStats::PartName(int part)
{
    static constexpr const char* kNames[kPartCount] = {"opaque", "liquid", "transparent", "effects",
                                                       "interface"};
    return part >= 0 && part < kPartCount ? kNames[part] : "?";
}

int64_t FrameStats::totalPixels() const
{
    // Uncounted parts hold -1 by default, so without this check an uncounted frame would sum to
    // -5.
    if (!hasPixels()) return -1;
    int64_t sum = 0;
    for (int64_t p : pixels)
        sum += p;
    return sum;
}

void RenderStats::Add(const FrameStats& frame, int engineFrame, std::chrono::steady_clock::time_point at)
{
    if (history_.empty())
    {
        firstFrame_ = engineFrame;
        first_ = at;
    }
    last_ = at;
    history_.push_back(frame);
    // recentCount_ keeps growing and the remainder picks the slot, so the 17th time overwrites the
    // first.
    recent_[recentCount_++ % recent_.size()] = at;
}

double RenderStats::seconds() const
{
    return std::chrono::duration<double>(last_ - first_).count();
}

double RenderStats::framesPerSecond() const
{
    double s = seconds();
    // A run of n frames spans n - 1 intervals: 61 frames in one second give 60.
    return history_.size() > 1 && s > 0 ? static_cast<double>(history_.size() - 1) / s : 0.0;
}

double RenderStats::recentFramesPerSecond() const
{
    size_t n = std::min(recentCount_, recent_.size());
    if (n < 2) return 0.0;
    auto newest = recent_[(recentCount_ - 1) % recent_.size()];
    // After 20 frames n is 16: the newest time is in slot 3 and the oldest in slot 4, 15 intervals
    // apart.
    auto oldest = recent_[(recentCount_ - n) % recent_.size()];
    double s = std::chrono::duration<double>(newest - oldest).count();
    return s > 0 ? static_cast<double>(n - 1) / s : 0.0;
}

namespace
{
template <class Get> nlohmann::json Summary(const std::vector<FrameStats>& frames, Get get)
{
    // No frames give a JSON null, which also keeps front and back from being read on an empty
    // list.
    if (frames.empty()) return nullptr;
    double sum = 0;
    int64_t most = get(frames.front());
    for (const FrameStats& f : frames)
    {
        int64_t v = get(f);
        sum += static_cast<double>(v);
        most = std::max(most, v);
    }
    double mean = sum / static_cast<double>(frames.size());
    return {{"mean", std::round(mean * 10) / 10}, {"max", most}, {"last", get(frames.back())}};
}
} // namespace

nlohmann::json RenderStats::ToJson(bool timing, bool perFrame) const
{
    nlohmann::json out = {{"frames", frames()}, {"firstFrame", firstFrame_}};
    if (timing)
    {
        out["seconds"] = std::round(seconds() * 1000) / 1000;
        out["fps"] = std::round(framesPerSecond() * 100) / 100;
    }
    out["drawCalls"] = Summary(history_, [](const FrameStats& f) { return int64_t{f.drawCalls}; });
    out["triangles"] = Summary(history_, [](const FrameStats& f) { return f.triangles; });
    out["stateChanges"] = Summary(history_, [](const FrameStats& f) { return int64_t{f.stateChanges}; });
    // The last frame decides for the whole run whether pixel figures are reported.
    bool pixels = !history_.empty() && history_.back().hasPixels();
    if (pixels)
    {
        out["pixels"] = Summary(history_, [](const FrameStats& f) { return f.totalPixels(); });
        nlohmann::json parts = nlohmann::json::object();
        for (int p = 0; p < FrameStats::kPartCount; ++p)
            parts[FrameStats::PartName(p)] =
                Summary(history_, [p](const FrameStats& f) { return f.pixels[p]; });
        out["pixelsByPart"] = parts;
    }
    // The lists run in parallel: the same index means the same frame in each.
    if (perFrame)
    {
        nlohmann::json calls = nlohmann::json::array(), tris = nlohmann::json::array(),
                       changes = nlohmann::json::array(), px = nlohmann::json::array();
        for (const FrameStats& f : history_)
        {
            calls.push_back(f.drawCalls);
            tris.push_back(f.triangles);
            changes.push_back(f.stateChanges);
            if (pixels) px.push_back(f.totalPixels());
        }
        out["perFrame"] = {{"drawCalls", calls}, {"triangles", tris}, {"stateChanges", changes}};
        if (pixels) out["perFrame"]["pixels"] = px;
    }
    return out;
}
} // namespace engine
