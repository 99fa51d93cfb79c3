#pragma once

#include "game/KXBehaviour.h"
#include "player/SoundConfigSO.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Karvex {

// A pooled positional one-shot sound. Arrives with the sound code; this is what the bots call.
class DisposableAudio : public KXBehaviour {
public:
    // Plays `entry` at `position` from the one-shot template; the playing sound, or nullptr.
    static DisposableAudio* PlayNewSound(const SoundConfigSO::SoundInfo& entry, engine::Transform* position,
                                         const engine::GameObject* prefab, float volumeMultiplier);
};

} // namespace Karvex
