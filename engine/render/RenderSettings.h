#pragma once

#include "engine/math/Color.h"
#include "engine/render/ShadowQuality.h"

#include <string>
#include <vector>

namespace engine {

// Scene-wide look: ambient light, fog and the quality switches. One set per engine (kept by its
// render system); the statics reach the current engine's.
struct RenderSettings {
    Color ambientLight{0.45f, 0.47f, 0.52f, 1.f};                   // flat ambient term
    bool fog = false;                                               // linear fog on/off
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};                          // fog colour
    float fogStartDistance = 30.f;                                  // fog starts here
    float fogEndDistance = 200.f;                                   // fully fogged here
    ShadowQuality shadows = ShadowQuality::All;                     // global shadows switch
    int qualityLevel = 2;                                           // index into qualityNames
    std::vector<std::string> qualityNames{"Low", "Medium", "High"}; // named quality levels

    // The current engine's settings (a detached default set when there is no engine).
    static RenderSettings& Current();
    // Sets the quality level, clamped to the named levels.
    static void SetQualityLevel(int level);
};

} // namespace engine
