/*
 * Walks from the KXManager instance to its A/B service, testing each pointer, and asks about
 * "music" only when "sound-only" does not match.
 */
#include "game/RichSoundSample.h"

#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXManager.h"

namespace Karvex {

bool RichSoundSample() {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    Corevane::ABTestingManager* ab = kx ? kx->abTestingManager.Get() : nullptr;
    return ab != nullptr && (ab->IsPlayerSample("sound-only", false) || ab->IsPlayerSample("music", false));
}

} // namespace Karvex
