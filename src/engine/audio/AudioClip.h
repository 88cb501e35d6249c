#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
/// A sound loaded from a WAV file by resource path ("Audio/buttonClick"). Only the header is decoded
/// here; the backend decodes the samples when it first plays the clip.
class AudioClip
{
public:
    std::string name;
    int frequency = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int samples = 0; // per channel
    float length() const
    {
        return frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0.0f;
    }

    /// The whole file, as read.
    std::vector<uint8_t> fileBytes;
    /// What the playing backend made of it (freed with the clip).
    mutable std::shared_ptr<void> backendData;

    /// Checks a RIFF/WAVE file (PCM or float); nullptr and the reason when it is not one.
    static std::shared_ptr<AudioClip> FromWav(std::vector<uint8_t> bytes, std::string& error);
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string& error);
    /// Writes 16-bit PCM samples as a WAV file image.
    static std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int frequency, int channels);
};
} // namespace engine
