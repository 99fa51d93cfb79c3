#pragma once

#include "engine/services/RecordingInSceneAds.h"

namespace engine {

// The in-scene ad SDK on a desktop: a house ad that fills every placement. Once started, each
// placement counts one paid impression a second (real time) after it appears, with a small
// revenue in US dollars. A window draws each placement as a board marked "AD" where the camera
// sees it; a touch on a board is a click (raised only while clicks are enabled).
class DesktopInSceneAds final : public RecordingInSceneAds {
public:
    // Revenue of each impression, in `currency`.
    double revenuePerImpression = 0.0015;
    std::string countryCode = "US";
    std::string currency = "USD";

    int AddPlacement(const std::string& name, const Vector3& position, const Vector2& size) override;
    void Init(std::function<void(bool started)> done) override;

private:
    void ScheduleImpression(const std::string& placementName);
};

} // namespace engine
