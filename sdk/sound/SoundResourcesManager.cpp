#include "sdk/sound/SoundResourcesManager.h"

#include "sdk/storage/AResourcesManager.h"

namespace Karvex::Corevane {

void SoundResourcesManager::Awake() {
    effects = AResourcesManager::LoadDictionary<engine::AudioClip>("Sounds/Effects");
    musics = AResourcesManager::LoadDictionary<engine::AudioClip>("Sounds/Musics");
}

} // namespace Karvex::Corevane
