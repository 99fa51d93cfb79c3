#include "sdk/core/KXConfig.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"

namespace Karvex::Corevane {

std::shared_ptr<KXConfig> KXConfig::Create() {
    return engine::Resources::Load<KXConfig>("KXConfigData");
}

std::string KXConfig::deviceKey() const {
    return engine::SystemInfo::DeviceUniqueIdentifier();
}

void KXConfig::LogWarning(const std::string& msg) {
    engine::Log::Warning("[Corevane][CONFIG]" + msg);
}

} // namespace Karvex::Corevane
