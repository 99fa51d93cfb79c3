#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/core/Script.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The clip tables of the sound manager, loaded once by name when it wakes.
class SoundResourcesManager final : public engine::Script {
public:
    static constexpr int kExecutionOrder = -15;

    // Every clip under "Sounds/Effects", by name.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> effects;
    // Every clip under "Sounds/Musics", by name.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> musics;

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
