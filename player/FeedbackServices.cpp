/*
 * Gives feedback code one guarded route to sound, haptics, localisation and spawning. The first
 * three fetch the manager singleton on each call and test the service they need, so a missing one
 * yields false, no effect or the bare key. SpawnTemplate finds a prefab by name and passes its
 * root to SpawnUnderTrash, which makes the copy and parents it.
 */
#include "player/FeedbackServices.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"
#include "game/ResourcesManager.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/sound/SoundManager.h"

#include <cstring>

namespace Karvex::feedback {

namespace {
Corevane::KXManager* Kx() {
    return Corevane::KXManager::instance.Get();
}

// Returns a pointer into `config`, valid only as long as the config lives. Matching is exact and
// case-sensitive, so "Hit" gives nullptr like any unknown name. `entry` must not be null, because
// strcmp reads it.
const SoundConfigSO::SoundInfo* Entry(const SoundConfigSO* config, const char* entry) {
    if (config == nullptr)
        return nullptr;
    if (std::strcmp(entry, "combo") == 0)
        return &config->combo;
    if (std::strcmp(entry, "woosh") == 0)
        return &config->woosh;
    if (std::strcmp(entry, "hit") == 0)
        return &config->hit;
    return nullptr;
}
} // namespace

bool PlayEntry(const SoundConfigSO* config, const char* entry, float pitch, const std::string& key,
               float delta) {
    const SoundConfigSO::SoundInfo* info = Entry(config, entry);
    Corevane::KXManager* kx = Kx();
    // The order matters: each pointer is tested before the member behind it is read.
    if (info == nullptr || !info->clip || kx == nullptr || !kx->soundManager)
        return false;
    // SoundManager plays by clip name: the clip must also exist under Sounds/Effects.
    kx->soundManager->PlayEffect(info->clip->name(), info->volume, pitch, key, delta);
    // True means the request was handed over; it does not tell whether a sound was heard.
    return true;
}

void LightImpact(float delta, const std::string& key) {
    Corevane::KXManager* kx = Kx();
    if (kx != nullptr && kx->vibrationManager)
        kx->vibrationManager->LightImpact(delta, key);
}

std::string Localized(const std::string& key) {
    Corevane::KXManager* kx = Kx();
    if (kx == nullptr || !kx->i18nManager)
        return key;
    return kx->i18nManager->GetString(key);
}

engine::GameObject* SpawnUnderTrash(const engine::GameObject& original, const engine::Vector3& position,
                                    const engine::Quaternion& rotation) {
    // The copy is created at its world pose first and parented afterwards, so `position` and
    // `rotation` are not relative to the trash object. Without a game or trash it stays where it
    // was created and is still returned.
    engine::GameObject* go = engine::Instantiate(original, position, rotation);
    if (go != nullptr && KXBehaviour::GAME && KXBehaviour::GAME->trash())
        go->transform().SetParent(KXBehaviour::GAME->trash(), true);
    return go;
}

engine::GameObject* SpawnTemplate(const std::string& name, const engine::Vector3& position,
                                  const engine::Quaternion& rotation) {
    if (!KXBehaviour::RESOURCESMANAGER)
        return nullptr;
    // This shared pointer keeps the prefab alive while its root is being copied.
    std::shared_ptr<engine::Prefab> prefab = KXBehaviour::RESOURCESMANAGER->GetPrefab(name);
    if (!prefab || !prefab->root())
        return nullptr;
    return SpawnUnderTrash(*prefab->root(), position, rotation);
}

} // namespace Karvex::feedback
