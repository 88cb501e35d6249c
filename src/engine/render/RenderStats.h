#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine
{
/// What drawing one frame cost the backend.
struct FrameStats
{
    /// The parts of a frame pixels are counted for.
    enum Part
    {
        Opaque,      // solid meshes
        Liquid,      // the particle fluid
        Transparent, // blended meshes
        Effects,     // lines, particle effects and world-space canvases
        Interface,   // the screen-space canvases
        kPartCount
    };
    static const char* PartName(int part);

    int drawCalls = 0;
    int64_t triangles = 0;
    /// Pipeline state set on the GPU: programs, textures, vertex arrays, framebuffers, blending, depth and
    /// face culling switches. Uniform values are not counted.
    int stateChanges = 0;
    /// Samples that passed the depth test (each one shaded and written), by part; -1 when not counted.
    std::array<int64_t, kPartCount> pixels{-1, -1, -1, -1, -1};

    bool hasPixels() const { return pixels[0] >= 0; }
    int64_t totalPixels() const;
};

/// The frame statistics of a run: the backend counts each frame, the render system gathers them here with
/// the wall-clock time it drew them at.
class RenderStats
{
public:
    /// Set before the run (--count-pixels): the backend then counts the pixels each part of a frame shades.
    /// Reading the counts back waits for the GPU, so it slows the frames it measures.
    static inline bool countPixels = false;

    void Add(const FrameStats& frame, int engineFrame, std::chrono::steady_clock::time_point at);
    void Clear() { *this = RenderStats(); }

    int frames() const { return static_cast<int>(history_.size()); }
    const FrameStats& last() const { return history_.back(); }
    const std::vector<FrameStats>& history() const { return history_; }
    /// Frames a second from the first frame drawn to the last (0 before two frames).
    double framesPerSecond() const;
    /// Frames a second over about the last half second (for the on-screen counter).
    double recentFramesPerSecond() const;
    double seconds() const;

    /// Summary (mean, max and last of each figure), and the figures of every frame when perFrame is set.
    nlohmann::json ToJson(bool timing, bool perFrame) const;

private:
    std::vector<FrameStats> history_;
    int firstFrame_ = 0;
    std::chrono::steady_clock::time_point first_, last_;
    std::array<std::chrono::steady_clock::time_point, 16> recent_{};
    size_t recentCount_ = 0;
};
} // namespace engine
