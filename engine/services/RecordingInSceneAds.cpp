/*
 * Simulates the in-scene ad SDK by posting outcomes to deferred_, which Tick runs. Init sets
 * initialized_ from such a call, and impressions and clicks test that flag when they land, not
 * when they are requested. Placements sit in a vector and are found by id; Click turns an id into
 * the same simulated click that a test can play directly. Record sends each line to both calls_
 * and the log.
 */
#include "engine/services/RecordingInSceneAds.h"

#include "engine/core/Component.h"

#include <algorithm>

namespace engine {

void RecordingInSceneAds::Record(const std::string& line) {
    calls_.push_back(line);
    log.Write("inscene " + line);
}

void RecordingInSceneAds::SetCamera(Ref<Component> camera) {
    camera_ = camera;
    Record(std::string("camera ") + (camera ? "set" : "none"));
}

Component* RecordingInSceneAds::camera() const {
    return camera_.Get();
}

void RecordingInSceneAds::SetAutoCamera(bool on) {
    autoCamera_ = on;
    Record(std::string("auto camera ") + (on ? "on" : "off"));
}

void RecordingInSceneAds::Init(std::function<void(bool)> done) {
    Record("init");
    // Read at the call, so initSucceeds can be changed for a later Init without altering this one.
    const bool succeeds = initSucceeds;
    deferred_.Post(0.0, [this, succeeds, done = std::move(done)] {
        // Set before done runs, so the callback already sees the new IsInitialized(). A later Init
        // that fails turns the flag off again.
        initialized_ = succeeds;
        Record(std::string("init ") + (succeeds ? "ok" : "failed"));
        if (done)
            done(succeeds);
    });
}

void RecordingInSceneAds::EnableClicks(bool enabled) {
    clicksEnabled_ = enabled;
    Record(std::string("clicks ") + (enabled ? "on" : "off"));
}

int RecordingInSceneAds::AddPlacement(const std::string& name, const Vector3& position, const Vector2& size) {
    InScenePlacement p;
    // Ids only count up and are not given out again after a removal, so an old id cannot reach a
    // newer placement.
    p.id = nextId_++;
    p.name = name;
    p.position = position;
    p.size = size;
    placements_.push_back(p);
    Record("placement " + name);
    return p.id;
}

// An unknown id changes nothing, and moves leave no line in calls().
void RecordingInSceneAds::MovePlacement(int id, const Vector3& position) {
    for (InScenePlacement& p : placements_)
        if (p.id == id)
            p.position = position;
}

void RecordingInSceneAds::RemovePlacement(int id) {
    const auto it =
        std::find_if(placements_.begin(), placements_.end(), [id](auto& p) { return p.id == id; });
    if (it == placements_.end())
        return;
    // The line must be written before the erase, which invalidates `it` and the name read through
    // it.
    Record("placement removed " + it->name);
    placements_.erase(it);
}

void RecordingInSceneAds::Click(int id) {
    for (const InScenePlacement& p : placements_)
        if (p.id == id) {
            // A placement named "wall" gives a click on "house-wall". An id that matches no
            // placement ends without a click or a record.
            SimulateClick({p.name, "house-" + p.name});
            return;
        }
}

void RecordingInSceneAds::SimulateImpression(const InSceneImpression& impression) {
    deferred_.Post(0.0, [this, impression] {
        if (!initialized_) {
            Record("impression dropped (not started) " + impression.placementName);
            return;
        }
        Record("impression " + impression.placementName + " " + std::to_string(impression.netRevenue) + " " +
               impression.countryCode + " " + impression.currency);
        // Recorded before the event is raised, so this line precedes whatever the handlers cause
        // to be recorded.
        onImpression.Raise(impression);
    });
}

void RecordingInSceneAds::SimulateClick(const InSceneAdContent& content) {
    deferred_.Post(0.0, [this, content] { RaiseClick(content); });
}

void RecordingInSceneAds::RaiseClick(const InSceneAdContent& content) {
    // The switch is read when the click lands, as a touch on the phone would be.
    if (!initialized_ || !clicksEnabled_) {
        Record("click ignored " + content.placementName);
        return;
    }
    Record("click " + content.placementName);
    onClick.Raise(content);
}

} // namespace engine
