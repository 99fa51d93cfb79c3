#include "engine/audio/DefaultAudioBackend.h"

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <string>

namespace engine {

std::unique_ptr<AudioBackend> MakeDefaultAudioBackend(bool headless) {
    // Nobody hears a silent back end outside tests, so it mixes nothing.
    if (headless)
        return std::make_unique<SilentAudioBackend>(48000, false);
    std::string error;
    if (auto device = SdlAudioBackend::Open(error))
        return device;
    Log::Warning("Audio: could not open the sound device (" +
                 (error.empty() ? std::string("unknown reason") : error) + "); playing silently");
    return std::make_unique<SilentAudioBackend>(48000, false);
}

} // namespace engine
