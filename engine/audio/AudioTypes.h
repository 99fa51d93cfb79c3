#pragma once

namespace engine {

class TypeRegistry;

// Registers AudioSource, AudioListener and the roll-off modes so documents can name them.
void RegisterAudioTypes(TypeRegistry& registry);

} // namespace engine
