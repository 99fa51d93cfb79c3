#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Prefab;
} // namespace engine

namespace Karvex {

struct SoundConfigSO;

// The SDK and scene services the feedback components share; each does nothing when its
// service is missing.
namespace feedback {

// Plays the entry named `entry` ("combo", "woosh", "hit") by clip name at its volume; false
// without a clip.
bool PlayEntry(const SoundConfigSO* config, const char* entry, float pitch, const std::string& key,
               float delta);
// A light haptic tick.
void LightImpact(float delta, const std::string& key);
// The localised text of `key` (the key itself without localisation).
std::string Localized(const std::string& key);
// Instances `original` at `position` under the game's "Trash" (or the scene root without one).
engine::GameObject* SpawnUnderTrash(const engine::GameObject& original, const engine::Vector3& position,
                                    const engine::Quaternion& rotation = engine::Quaternion::Identity());
// Same for a template of the ResourcesManager table; nullptr when it is missing.
engine::GameObject* SpawnTemplate(const std::string& name, const engine::Vector3& position,
                                  const engine::Quaternion& rotation = engine::Quaternion::Identity());

} // namespace feedback
} // namespace Karvex
