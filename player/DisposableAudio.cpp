#include "player/DisposableAudio.h"

namespace Karvex {

DisposableAudio* DisposableAudio::PlayNewSound(const SoundConfigSO::SoundInfo& /*entry*/,
                                               engine::Transform* /*position*/,
                                               const engine::GameObject* /*prefab*/,
                                               float /*volumeMultiplier*/) {
    return nullptr;
}

} // namespace Karvex
