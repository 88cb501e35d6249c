#pragma once

#include "Context.h"

namespace assetgen
{
/// One sound, synthesised from voices and written as a 16-bit mono WAV at its path:
///   {"path": "Audio/click", "duration": 0.15, "sampleRate": 22050, "volume": 0.8, "voices": [
///     {"wave": "sine|square|saw|triangle|noise", "freq": 880 or [from, to], "start": 0, "length": 0.1,
///      "volume": 1, "attack": 0.005, "release": 0.05, "decay": 0 (exponential fall per second),
///      "vibrato": {"rate": 6, "depth": 0.02}, "lowpass": 2000 (noise and harsh waves), "repeat":
///      {"count": 3, "interval": 0.08}}]}
/// The mix is scaled so its peak is the sound's volume.
void GenerateSound(const nlohmann::json& desc, Context& ctx);
} // namespace assetgen
