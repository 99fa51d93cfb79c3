/*
 * Fills the effect and music tables from two resource folders on waking; each clip is keyed by its
 * asset name, a later duplicate replacing an earlier one.
 */
#include "sdk/sound/SoundResourcesManager.h"

#include "engine/assets/Reflection.h"
#include "sdk/storage/AResourcesManager.h"

namespace Karvex::Corevane {

void SoundResourcesManager::Awake() {
    effects = AResourcesManager::LoadDictionary<engine::AudioClip>("Sounds/Effects");
    musics = AResourcesManager::LoadDictionary<engine::AudioClip>("Sounds/Musics");
}

void SoundResourcesManager::Register(engine::TypeRegistry& r) {
    r.Component<SoundResourcesManager>("SoundResourcesManager");
}

} // namespace Karvex::Corevane
