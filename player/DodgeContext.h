#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "player/ComboMeter.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace Karvex {

// What passed the player.
enum class DodgeThreatType : int32_t { Obstacle = 0, Cop = 1 };
// How close it came.
enum class DodgeQuality : int32_t { NearMiss = 0, Perfect = 1 };

// One close pass, raised by ComboCollider::OnDodged.
struct DodgeContext {
    // The threat's key object.
    engine::Ref<engine::GameObject> Threat;
    DodgeThreatType ThreatType = DodgeThreatType::Obstacle;
    ComboMeter::Causes Cause = ComboMeter::Causes::None;
    DodgeQuality Quality = DodgeQuality::NearMiss;
    // Closest distance over the sensor's world radius (0..1).
    float NormalizedDistance = 0.f;
    // The threat's closest point to the player at that moment.
    engine::Vector3 FeedbackPoint;
    // The closest point lay on the player's right side.
    bool DodgedLeft = false;

    DodgeContext(engine::GameObject* threat, DodgeThreatType threatType, ComboMeter::Causes cause,
                 DodgeQuality quality, float normalizedDistance, engine::Vector3 feedbackPoint,
                 bool dodgedLeft)
        : Threat(threat), ThreatType(threatType), Cause(cause), Quality(quality),
          NormalizedDistance(normalizedDistance), FeedbackPoint(feedbackPoint), DodgedLeft(dodgedLeft) {}
};

} // namespace Karvex
