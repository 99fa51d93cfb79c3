#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;

// One ad surface placed in the 3D scene: a board of `size` world units centred on `position`.
struct InScenePlacement {
    int id = 0;
    std::string name;
    Vector3 position;
    Vector2 size{1.f, 1.f};
};

// A paid impression of an in-scene ad.
struct InSceneImpression {
    std::string placementName;
    double netRevenue = 0.0;
    std::string countryCode;
    std::string currency;
};

// The ad a click landed on.
struct InSceneAdContent {
    std::string placementName;
    std::string adId;
};

// The in-game advertising SDK: ads drawn on surfaces of the 3D scene, seen through one camera.
// Impressions and clicks arrive as events on the main thread, on a later frame than whatever
// caused them. Clicks reach the player only while EnableClicks(true) holds.
class InSceneAdService {
public:
    virtual ~InSceneAdService() = default;

    // The camera the ads are seen through (a render camera component; empty: none).
    virtual void SetCamera(Ref<Component> camera) = 0;
    virtual Component* camera() const = 0;
    // When on (the default), the SDK looks for the scene's main camera itself.
    virtual void SetAutoCamera(bool on) = 0;
    virtual bool autoCamera() const = 0;
    // Starts the SDK; `done` (true when it started) runs on a later frame.
    virtual void Init(std::function<void(bool started)> done) = 0;
    virtual bool IsInitialized() const = 0;
    // Lets the player click the ads (false: clicks are ignored).
    virtual void EnableClicks(bool enabled) = 0;
    virtual bool clicksEnabled() const = 0;

    // Adds a surface; returns its id (above 0).
    virtual int AddPlacement(const std::string& name, const Vector3& position, const Vector2& size) = 0;
    // Moves a surface.
    virtual void MovePlacement(int id, const Vector3& position) = 0;
    // Removes a surface (unknown ids are ignored).
    virtual void RemovePlacement(int id) = 0;
    // The surfaces, in the order they were added.
    virtual const std::vector<InScenePlacement>& placements() const = 0;
    // A touch on a placement (the window's input calls it); raises onClick later when allowed.
    virtual void Click(int id) = 0;

    // Raised for each paid impression.
    Event<const InSceneImpression&> onImpression;
    // Raised for each click while clicks are enabled.
    Event<const InSceneAdContent&> onClick;

    // Runs the answers that are due (the services hub calls it every frame).
    virtual void Tick(double now, int frame) = 0;
};

} // namespace engine
