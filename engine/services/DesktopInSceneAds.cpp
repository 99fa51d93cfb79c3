/*
 * Simulates income from in-scene ads: each placement added after the start, or already present
 * when Init succeeds, gets a single impression one second later through the deferred queue.
 */
#include "engine/services/DesktopInSceneAds.h"

namespace engine {

int DesktopInSceneAds::AddPlacement(const std::string& name, const Vector3& position, const Vector2& size) {
    const int id = RecordingInSceneAds::AddPlacement(name, position, size);
    ScheduleImpression(name);
    return id;
}

void DesktopInSceneAds::Init(std::function<void(bool)> done) {
    RecordingInSceneAds::Init([this, done = std::move(done)](bool started) {
        if (started)
            for (const InScenePlacement& p : placements())
                ScheduleImpression(p.name);
        if (done)
            done(started);
    });
}

void DesktopInSceneAds::ScheduleImpression(const std::string& placementName) {
    // Before the SDK started, the placement is filled when Init completes instead.
    if (!IsInitialized())
        return;
    // Looks the placement up again when the second is over, so one no longer listed by then earns
    // nothing, and reads revenue, country and currency at that time.
    deferred_.Post(1.0, [this, placementName] {
        for (const InScenePlacement& p : placements())
            if (p.name == placementName) {
                SimulateImpression({placementName, revenuePerImpression, countryCode, currency});
                return;
            }
    });
}

} // namespace engine
