#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class GameObject;
class NavMeshLink;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// Puts a bidirectional navigation link over a climbable box, from in front of it to behind it,
// so racers path across the box (and climb it when they touch it).
//
// Rules:
// - The link is made before the box's first frame, on a child object at the box's origin.
// - Its height: the floor under the box (a "Ground" ray down from just under the box's top, as
//   long as the box is high), the collider's centre when no floor is found, or the collider's
//   centre raised by `_manualHeight` in manual mode. The ray starts inside the box's own
//   collider, which rays ignore, so the box never hides the floor.
// - Its ends reach `_linkLengthOffset` past the front and back faces; its width is the box's
//   plus `_linkSizeOffset`. The box needs a BoxCollider; the mesh renderer gives the top.
class AIClimbableBox : public engine::Script {
public:
    // Place the link at a fixed height instead of probing the ground.
    bool _isGenerateManual = false;
    // Height above the collider's centre in manual mode.
    float _manualHeight = 0.f;
    // Added to half the box's depth at each end of the link.
    float _linkLengthOffset = 0.5f;
    // Added to the box's width for the link's width.
    float _linkSizeOffset = 0.f;

    // The link made for the box (missing before the first frame).
    engine::NavMeshLink* link() const;

    void Start() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<engine::NavMeshLink> _link;
    engine::Ref<engine::GameObject> _linkObject;
};

} // namespace Karvex
