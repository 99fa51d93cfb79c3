#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

// The back end the app should use: silent when `headless`, otherwise the sound device, or silent
// with a warning naming the reason when no device opens.
std::unique_ptr<AudioBackend> MakeDefaultAudioBackend(bool headless);

} // namespace engine
