#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

RenderSettings& RenderSettings::Current() {
    if (Engine* e = Engine::Current())
        return RenderSystem::Of(*e).settings();
    // No engine: callers still get a valid object; nothing reads it.
    thread_local RenderSettings detached;
    detached = RenderSettings{};
    return detached;
}

void RenderSettings::SetQualityLevel(int level) {
    RenderSettings& s = Current();
    s.qualityLevel = std::clamp(level, 0, std::max(0, static_cast<int>(s.qualityNames.size()) - 1));
}

} // namespace engine
