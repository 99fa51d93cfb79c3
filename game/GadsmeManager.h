#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
struct InSceneAdContent;
struct InSceneImpression;
class InSceneAdService;
} // namespace engine

namespace Karvex {

// Bridge to the in-scene ads (engine::InSceneAdService): gives them the game camera, starts
// them, turns their impressions and clicks into the SDK's analytics, and allows clicks only
// while a run is played (Game calls EnableClicks on every state change).
class GadsmeManager : public KXBehaviour {
public:
    // The scene's bridge (a destroyed one reads as missing).
    static inline engine::Ref<GadsmeManager> instance;

    // Allows or forbids clicks on in-scene ads.
    void EnableClicks(bool enabled);
    // A paid impression: an in-scene ad revenue record and a shown count in the analytics.
    void OnImpression(const engine::InSceneImpression& impression);
    // A click: an in-scene ad click count in the analytics.
    void OnClick(const engine::InSceneAdContent& content);

    // Skips the base waking step (the bridge needs none of the scene services): a second
    // bridge destroys its own object.
    void Awake() override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    static engine::InSceneAdService* Service();
};

} // namespace Karvex
