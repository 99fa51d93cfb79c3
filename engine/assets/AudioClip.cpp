/*
 * Reads WAV files into clips whose samples are decoded on first use. FromWav walks the chunks,
 * checks the format and copies the raw frames into a Pending block; data() later turns that block
 * into floats, once, for all copies of the clip that share it. Clips built directly from samples
 * have no Pending block and return their own vector. DecodeSample relies on FromWav having let
 * through only the tag and bit-size pairs it handles.
 */
#include "engine/assets/AudioClip.h"

#include "engine/assets/AssetError.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

namespace engine {

namespace {

// Going through uint8_t keeps bytes of 0x80 and above from being sign-extended. The low byte comes
// first: 0x34 0x12 reads as 0x1234, whatever the host's byte order.
uint16_t Le16(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}
uint32_t Le32(const char* p) {
    return uint32_t{static_cast<uint8_t>(p[0])} | (uint32_t{static_cast<uint8_t>(p[1])} << 8) |
           (uint32_t{static_cast<uint8_t>(p[2])} << 16) | (uint32_t{static_cast<uint8_t>(p[3])} << 24);
}

struct WavFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

// Decodes one sample of one channel. Float samples are copied bit for bit, without clamping to
// [-1, 1].
float DecodeSample(const char* p, const WavFormat& f) {
    if (f.tag == kFloat) {
        uint32_t raw = Le32(p);
        float v;
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        return (static_cast<float>(static_cast<uint8_t>(p[0])) - 128.f) / 128.f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(Le16(p))) / 32768.f;
    case 24: {
        int32_t v = static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8) |
                    (static_cast<uint8_t>(p[2]) << 16);
        // Extends the sign of the 24-bit value by hand: 0xFFFFFF is 16777215, and taking away
        // 16777216 gives -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v) / 8388608.f;
    }
    default:
        // Reached for 32-bit PCM. Scaling in double keeps the full integer, so rounding happens
        // once, in the cast to float.
        return static_cast<float>(static_cast<double>(static_cast<int32_t>(Le32(p))) / 2147483648.0);
    }
}

} // namespace

// Raw bytes until the first data() call, samples afterwards. Only the call_once body may change
// them, as copies of a clip can ask from several threads.
struct AudioClip::Pending {
    WavFormat format;
    std::string bytes; // whole frames of the data chunk
    std::once_flag once;
    std::atomic<bool> done{false};
    std::vector<float> samples;
};

// Values of zero or less become 1, which keeps length() and the frame division from dividing by
// zero. The member order in the class matters: channels_ is set before frames_ uses it, and
// samples is measured before data_ takes it. Seven samples in two channels count as 3 frames.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : Asset(std::move(name)), frequency_(frequency > 0 ? frequency : 1),
      channels_(channels > 0 ? channels : 1),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(channels_))), data_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int frequency, int channels, int frames,
                     std::shared_ptr<Pending> pending)
    : Asset(std::move(name)), frequency_(frequency), channels_(channels), frames_(frames),
      pending_(std::move(pending)) {}

const std::vector<float>& AudioClip::data() const {
    if (!pending_)
        return data_;
    Pending& p = *pending_;
    // Concurrent first callers wait here until the decode is finished, then read the same vector.
    std::call_once(p.once, [&p] {
        const size_t bytesPerSample = p.format.bits / 8u;
        const size_t count = p.bytes.size() / bytesPerSample;
        p.samples.reserve(count);
        const char* at = p.bytes.data();
        for (size_t i = 0; i < count; ++i, at += bytesPerSample)
            p.samples.push_back(DecodeSample(at, p.format));
        // Swapping with an empty string releases the buffer; clear() could keep its capacity.
        std::string().swap(p.bytes);
        // Set last, so a true decoded() means the samples are complete.
        p.done = true;
    });
    return p.samples;
}

bool AudioClip::decoded() const {
    return !pending_ || pending_->done;
}

AudioClip AudioClip::FromWav(std::string name, std::string_view bytes, const std::string& fileName) {
    auto fail = [&](const std::string& problem) -> AssetError {
        return AssetError(fileName + ": " + problem);
    };
    const char* b = bytes.data();
    if (bytes.size() < 12)
        throw fail("not a WAV file (too short)");
    if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        throw fail("not a WAV file (no RIFF/WAVE header)");

    // The two chunks may come in either order, so checks that need both wait until the walk ends.
    // If a chunk is repeated, the last one wins.
    std::optional<WavFormat> format;
    std::optional<std::string_view> data;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const char* chunk = b + pos;
        const uint32_t size = Le32(chunk + 4);
        const size_t bodyStart = pos + 8;
        // The loop condition guarantees that bodyStart is within the file, so this subtraction
        // cannot wrap.
        if (size > bytes.size() - bodyStart)
            throw fail("chunk '" + std::string(chunk, 4) + "' runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                throw fail("format chunk too short");
            const char* f = b + bodyStart;
            WavFormat wf{Le16(f), Le16(f + 2), Le32(f + 4), Le16(f + 12), Le16(f + 14)};
            if (wf.tag == kExtensible) {
                // The sub-format tag sits at offsets 24 and 25, so 26 bytes are needed.
                if (size < 26)
                    throw fail("extensible format chunk too short");
                wf.tag = Le16(f + 24); // first two bytes of the sub-format GUID
            }
            format = wf;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.substr(bodyStart, size);
        }
        // A 5-byte body moves on by 6. If the final pad byte is absent, pos ends one past the size
        // and the loop stops.
        pos = bodyStart + size + (size & 1u); // chunks are padded to even sizes
    }
    if (!format)
        throw fail("no format chunk");
    if (!data)
        throw fail("no data chunk");
    const WavFormat& f = *format;
    const bool pcm = f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == kFloat && f.bits == 32;
    if (!pcm && !flt)
        throw fail("unsupported sample format (tag " + std::to_string(f.tag) + ", " + std::to_string(f.bits) +
                   " bits); expected PCM 8/16/24/32-bit or 32-bit float");
    if (f.channels == 0)
        throw fail("zero channels");
    if (f.rate == 0 || f.rate > 1000000)
        throw fail("sample rate " + std::to_string(f.rate) + " is out of range");
    const size_t bytesPerSample = f.bits / 8u;
    // For 16-bit stereo this must be 2 * 2 = 4. Both factors are nonzero by now, so a match also
    // rules out a zero divisor below.
    if (f.blockAlign != bytesPerSample * f.channels)
        throw fail("block align " + std::to_string(f.blockAlign) + " does not match " +
                   std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");

    // A trailing partial frame is dropped.
    const size_t frames = data->size() / f.blockAlign;
    if (frames > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw fail("too many sample frames");
    auto pending = std::make_shared<Pending>();
    pending->format = f;
    // Copied because the clip outlives the caller's view. With 4-byte frames, 10 data bytes keep
    // 8.
    pending->bytes.assign(data->data(), frames * f.blockAlign);
    return AudioClip(std::move(name), static_cast<int>(f.rate), f.channels, static_cast<int>(frames),
                     std::move(pending));
}

} // namespace engine
