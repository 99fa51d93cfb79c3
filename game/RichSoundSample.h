#pragma once

namespace Karvex {

// True when the player is in the A/B sample "sound-only" or "music": the samples that hear the
// game's rich sounds (false without the SDK's A/B service).
bool RichSoundSample();

} // namespace Karvex
