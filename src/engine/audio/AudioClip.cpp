/*
 * Reads WAV files into AudioClip objects and writes 16-bit PCM samples back out as WAV images. The
 * loader registered at start-up calls LoadFile, which reads the whole file and passes the bytes to
 * FromWav. That walks the chunks for the format and the sample count, then moves the untouched
 * bytes into the clip. Failures travel back as a null clip plus an error text, which the loader
 * logs with the resource path.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine
{
namespace
{
uint32_t U32(const uint8_t* p)
{
    // WAV numbers are little-endian; assembling them bytewise works at any alignment and on any
    // host. The top byte is made unsigned first so its shift cannot reach an int's sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& o, uint16_t v)
{
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
// The array type admits only four-letter literals; the fifth element is the terminating zero,
// which is not written.
void PutTag(std::vector<uint8_t>& o, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(tag[i]));
}

const bool registered = []
{
    Resources::RegisterLoader<AudioClip>({".wav"},
                                         [](const std::filesystem::path& file, std::string_view path)
                                         {
                                             std::string error;
                                             auto clip = AudioClip::LoadFile(file, error);
                                             if (!clip)
                                                 Log::Error("Audio clip " + std::string(path) + ": " + error);
                                             else
                                                 clip->name = std::string(path);
                                             return clip;
                                         });
    return true;
}();
} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::vector<uint8_t> bytes, std::string& error)
{
    const uint8_t* d = bytes.data();
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    bool haveFormat = false;
    size_t pos = 12;
    int blockAlign = 0;
    // Ensures a full chunk header is readable and that n - pos - 8 below cannot wrap around.
    while (pos + 8 <= n)
    {
        uint32_t size = U32(d + pos + 4);
        // Compared by subtraction, because adding a huge size to pos could overflow where size_t
        // has 32 bits.
        if (size > n - pos - 8)
        {
            error = "a chunk runs past the end of the file";
            return nullptr;
        }
        const uint8_t* body = d + pos + 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0)
        {
            // The fields read below reach up to byte 15 of the body.
            if (size < 16)
            {
                error = "the format chunk is too short";
                return nullptr;
            }
            uint16_t format = U16(body);
            clip->channels = U16(body + 2);
            clip->frequency = static_cast<int>(U32(body + 4));
            blockAlign = U16(body + 12);
            clip->bitsPerSample = U16(body + 14);
            // 1 is integer PCM, 3 is float and 0xFFFE is the extensible format.
            if (format != 1 && format != 3 && format != 0xFFFE)
            {
                error = "unsupported sample format " + std::to_string(format);
                return nullptr;
            }
            // Rejecting a zero blockAlign here protects the division in the data branch. A rate
            // too large for int turns negative and fails the lower bound.
            if (clip->channels < 1 || clip->channels > 8 || clip->frequency < 1000 ||
                clip->frequency > 192000 || blockAlign < 1)
            {
                error = "implausible format values";
                return nullptr;
            }
            haveFormat = true;
        }
        else if (std::memcmp(d + pos, "data", 4) == 0)
        {
            if (!haveFormat)
            {
                error = "the data chunk comes before the format";
                return nullptr;
            }
            // One block holds a sample for every channel: 176400 bytes at blockAlign 4 give 44100
            // samples per channel. A trailing partial block is not counted.
            clip->samples = static_cast<int>(size / static_cast<uint32_t>(blockAlign));
            // d and body point into this buffer, so the move comes last. Chunks after the data are
            // not examined.
            clip->fileBytes = std::move(bytes);
            return clip;
        }
        // Chunks are padded to even length: a 5-byte body advances pos by 14, a 16-byte one by 24.
        // Unknown chunks are skipped this way too.
        pos += 8 + size + (size & 1);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + file.string();
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWav(std::move(bytes), error);
}

// The samples are expected interleaved, and their count covers all channels together.
std::vector<uint8_t> AudioClip::EncodeWav(const std::vector<int16_t>& samples, int frequency, int channels)
{
    std::vector<uint8_t> o;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    o.reserve(44 + dataBytes);
    PutTag(o, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. With 100 samples it is 236, in an image of 244 bytes.
    Put32(o, 36 + dataBytes);
    PutTag(o, "WAVE");
    PutTag(o, "fmt ");
    Put32(o, 16);
    Put16(o, 1);
    Put16(o, static_cast<uint16_t>(channels));
    Put32(o, static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per block: stereo at 44100 gives 176400 and 4.
    Put32(o, static_cast<uint32_t>(frequency * channels * 2));
    Put16(o, static_cast<uint16_t>(channels * 2));
    Put16(o, 16);
    PutTag(o, "data");
    Put32(o, dataBytes);
    for (int16_t s : samples)
        Put16(o, static_cast<uint16_t>(s));
    return o;
}
} // namespace engine
