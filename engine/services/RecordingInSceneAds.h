#pragma once

#include "engine/services/DeferredCalls.h"
#include "engine/services/InSceneAdService.h"
#include "engine/services/RecordLog.h"

#include <string>
#include <vector>

namespace engine {

// The in-scene ad SDK as a scriptable test double: it records every call (calls() and the log
// file), starts (or fails, with `initSucceeds`) one frame after Init, and raises impressions
// and clicks only when a test plays them, always on a later frame.
class RecordingInSceneAds : public InSceneAdService {
public:
    // Whether the next Init succeeds.
    bool initSucceeds = true;
    RecordLog log;

    void SetCamera(Ref<Component> camera) override;
    Component* camera() const override;
    void SetAutoCamera(bool on) override;
    bool autoCamera() const override { return autoCamera_; }
    void Init(std::function<void(bool started)> done) override;
    bool IsInitialized() const override { return initialized_; }
    void EnableClicks(bool enabled) override;
    bool clicksEnabled() const override { return clicksEnabled_; }
    int AddPlacement(const std::string& name, const Vector3& position, const Vector2& size) override;
    void MovePlacement(int id, const Vector3& position) override;
    void RemovePlacement(int id) override;
    const std::vector<InScenePlacement>& placements() const override { return placements_; }
    void Click(int id) override;
    void Tick(double now, int frame) override { deferred_.Run(now, frame); }

    // Plays a paid impression (raised on a later frame, once the SDK has started).
    void SimulateImpression(const InSceneImpression& impression);
    // Plays a click on the ad `adId` of a placement (raised later, if clicks are enabled then).
    void SimulateClick(const InSceneAdContent& content);
    // One line per call received and per event raised or refused, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }

protected:
    void Record(const std::string& line);
    DeferredCalls deferred_;

private:
    void RaiseClick(const InSceneAdContent& content);

    Ref<Component> camera_;
    std::vector<InScenePlacement> placements_;
    std::vector<std::string> calls_;
    int nextId_ = 1;
    bool autoCamera_ = true;
    bool initialized_ = false;
    bool clicksEnabled_ = false;
};

} // namespace engine
