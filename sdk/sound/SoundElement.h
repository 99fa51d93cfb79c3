#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// One pooled effect player: the source of one effect name and caller key.
class SoundElement final : public engine::Script {
public:
    SoundElement() = default;

    // The source that plays the effect (set on the template; else the object's own).
    engine::Ref<engine::AudioSource> audioSource;
    // Unscaled time before which this element may not play again.
    float time = 0.f;
    // Run when the element is destroyed.
    engine::Event<> onDestroyAction;

    void Awake() override;
    void OnDestroy() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
