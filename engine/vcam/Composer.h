#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/vcam/LensSettings.h"

namespace engine {

class TypeRegistry;

// Aim stage of a virtual camera: turns the camera so the look-at target sits at a point of the
// screen. Screen units run from 0 to 1 with 0.5 the centre; x grows to the right, y downwards
// (so a screen Y above 0.5 shows the target below the centre, the camera pitched above it).
// Zones are measured as angles about that point, per axis, so the camera never rolls.
class Composer : public Component {
public:
    // Seconds to close 99% of the yaw / pitch gap (0: stick).
    float horizontalDamping = 0.5f;
    float verticalDamping = 0.5f;
    // Screen point of the target.
    float screenX = 0.5f;
    float screenY = 0.5f;
    // While the target stays inside this box around the screen point the camera does not turn.
    float deadZoneWidth = 0.f;
    float deadZoneHeight = 0.f;
    // The target never leaves this box however loose the damping; 0 leaves the damping unbounded.
    float softZoneWidth = 0.f;
    float softZoneHeight = 0.f;
    // Aim straight at the target (no damping) when the camera goes live.
    bool centerOnActivate = true;

    // The rotation that puts a target at `target` on the screen point, seen from `position`.
    Quaternion DesiredRotation(Vector3 position, Vector3 target, const LensSettings& lens) const;
    // The rotation after a step of `deltaTime` from `current`; `snap` skips damping and zones.
    Quaternion Step(Vector3 position, Quaternion current, Vector3 target, const LensSettings& lens,
                    float deltaTime, bool snap) const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
