/*
 * Turns a runner and a finish trigger into a repeatable landing point. GetFinishSpot drives the
 * rest: it takes a base spot, shifts it by a hashed offset within the dispersion radius, probes
 * down for ground there and raises the result by the runner's own height over the floor. If the
 * shifted spot has no ground it probes the base, and failing that it returns the shifted spot as
 * it is. The functions share no state, so the result depends on the ids, the transforms and the
 * colliders present at the time of the call.
 */
#include "level/FinishPositionUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/Unit.h"
#include "level/FinishPositionSettings.h"

#include <cmath>

namespace Karvex {

using engine::Vector3;

namespace {

// Starting 3 above and casting 12 down, the probe reaches 9 units below the position it is given.
constexpr float kProbeLift = 3.f;
constexpr float kProbeLength = 12.f;
// For a unit normal, 0.35 admits ground tilted up to about 69 degrees from level; steeper faces
// and undersides are refused.
constexpr float kMinNormalY = 0.35f;
constexpr float kAhead = 5.f;

bool UnderRoot(const engine::Transform* t, const engine::Transform* root) {
    return t && root && (t == root || t->IsChildOf(*root));
}

} // namespace

// Takes the fraction of a scaled sine. The order of the float operations and the constants are
// part of the result: regrouping them can change the rounding, and with it where every runner
// lands.
float FinishPositionUtility::StableValueOf(int characterId, int finishId, int salt) {
    const float c = static_cast<float>(characterId);
    const float f = static_cast<float>(finishId);
    const float arg = static_cast<float>(salt) * 11.7f + (c * 0.017f + f * 0.031f);
    const float x = static_cast<float>(std::sin(static_cast<double>(arg))) * 43758.547f;
    // Subtracting the floor keeps negative values in range too: x = -2.25 has floor -3 and gives
    // 0.75. A tiny negative x gives a difference that rounds to 1 in float, which the next line
    // turns into 0.
    const float frac = x - std::floor(x);
    return frac < 1.f ? frac : 0.f; // a rounding to 1 stays inside [0, 1)
}

float FinishPositionUtility::GetStableValue(const engine::Collider& finishCollider,
                                            const engine::Transform& characterRoot, int salt) {
    return StableValueOf(characterRoot.GetInstanceID(), finishCollider.GetInstanceID(), salt);
}

engine::Vector2 FinishPositionUtility::GetStableLocalOffset(const engine::Collider& finishCollider,
                                                            const engine::Transform& characterRoot,
                                                            float radius) {
    // Salts 1 and 2 draw two separate values from the same pair of ids, so that angle and distance
    // are not tied together.
    const float angle = GetStableValue(finishCollider, characterRoot, 1) * 2.f * engine::Mathf::PI;
    // The square root spreads points evenly over the disc's area; without it they would crowd the
    // centre. A value of 0.25 gives half the radius, and the inner half-radius disc holds a
    // quarter of the area.
    const float distance = std::sqrt(GetStableValue(finishCollider, characterRoot, 2)) * radius;
    return {distance * std::cos(angle), distance * std::sin(angle)};
}

float FinishPositionUtility::GetDispersionRadius(const engine::Collider& finishCollider) {
    const auto* settings = finishCollider.gameObject().GetComponent<FinishPositionSettings>();
    return settings ? settings->DispersionRadius() : 1.f;
}

// The first test is on the squared length, so a direction whose flat part is 0.01 or shorter gives
// way to the fallback. If the fallback is vertical as well, the zero result makes the caller's
// shift along it vanish.
Vector3 FinishPositionUtility::GetHorizontalDirection(const Vector3& direction, const Vector3& fallback) {
    Vector3 flat{direction.x, 0.f, direction.z};
    if (flat.SqrMagnitude() <= 0.0001f)
        flat = {fallback.x, 0.f, fallback.z};
    return flat.Magnitude() > 0.00001f ? flat.Normalized() : Vector3::Zero();
}

Vector3 FinishPositionUtility::GetBaseFinishSpot(const engine::Collider& finishCollider,
                                                 const engine::Transform* characterRoot) {
    const engine::Transform& finish = finishCollider.transform();
    // Only the first child counts as the landing marker, so the order of the finish's children
    // matters.
    if (finish.childCount() > 0)
        return finish.GetChild(0)->position();
    if (characterRoot) {
        // A runner at (2, 1, 10) facing +z, with the finish at height 0, gets (2, 0, 15): their
        // own lane is kept and only the height comes from the finish.
        const Vector3 d = GetHorizontalDirection(characterRoot->forward(), finish.forward());
        const Vector3 at = characterRoot->position();
        return Vector3{at.x, finish.position().y, at.z} + d * kAhead;
    }
    return finish.position() + finish.forward() * kAhead;
}

// Writes `hit` only when it returns true. The distance is compared only after a first hit is
// stored, so what the caller left in `hit` does not matter, and the hits may come in any order.
bool FinishPositionUtility::TryGetGroundHit(const Vector3& position, const engine::Collider* finishCollider,
                                            const engine::Transform* characterRoot, engine::RaycastHit& hit) {
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int32_t mask = ground >= 0 ? (1 << ground) : ~0;
    const auto hits =
        engine::Physics::RaycastAll(position + Vector3::Up() * kProbeLift, Vector3::Down(), kProbeLength,
                                    mask, engine::QueryTriggerInteraction::Ignore);
    bool found = false;
    for (const engine::RaycastHit& h : hits) {
        const engine::Collider* c = h.collider.Get();
        if (!c || c->isTrigger() || c == finishCollider)
            continue;
        // The probe starts above the runner and would otherwise meet their own colliders before
        // the floor.
        if (UnderRoot(&c->transform(), characterRoot))
            continue;
        if (c->gameObject().GetComponentInParent<Unit>(true))
            continue;
        if (h.normal.y < kMinNormalY)
            continue;
        if (!found || h.distance < hit.distance) { // strictly nearer: the first found wins a tie
            hit = h;
            found = true;
        }
    }
    return found;
}

// Measures how far the root sits above its floor, so that the landing keeps the same gap: a root
// at y 1.2 over ground at 0.2 gives 1. The clamp stops a runner who touches the finish in mid-air,
// say 4 units up, from being left hovering at that height.
float FinishPositionUtility::GetRootFloorOffset(const engine::Collider& finishCollider,
                                                const engine::Transform& characterRoot) {
    engine::RaycastHit hit;
    float offset = 0.5f;
    const float y = characterRoot.position().y;
    if (TryGetGroundHit(characterRoot.position(), &finishCollider, &characterRoot, hit))
        offset = y - hit.point.y;
    else if (const auto* own = characterRoot.gameObject().GetComponent<engine::Collider>())
        offset = y - own->bounds().min().y;
    return engine::Mathf::Clamp(offset, -1.f, 1.f);
}

Vector3 FinishPositionUtility::GetFinishSpot(const engine::Collider* finishCollider,
                                             const engine::Transform* characterRoot) {
    if (!finishCollider)
        return characterRoot ? characterRoot->position() : Vector3::Zero();
    const engine::Transform& finish = finishCollider->transform();
    const int children = finish.childCount();
    const Vector3 base = GetBaseFinishSpot(*finishCollider, characterRoot);
    // Without a runner there is no id to hash and no height to keep, so the base is returned
    // without a ground probe.
    if (!characterRoot)
        return base;
    const engine::Vector2 offset =
        GetStableLocalOffset(*finishCollider, *characterRoot, GetDispersionRadius(*finishCollider));
    Vector3 side, ahead;
    // With a landing child the disc is laid along the finish's axes, the same for all runners.
    // Without one it follows the runner's own axes, as the base spot already does.
    if (children > 0) {
        side = GetHorizontalDirection(finish.right(), finish.right());
        ahead = GetHorizontalDirection(finish.forward(), finish.forward());
    } else {
        side = GetHorizontalDirection(characterRoot->right(), finish.right());
        ahead = GetHorizontalDirection(characterRoot->forward(), finish.forward());
    }
    Vector3 spot = base + side * offset.x;
    // Without a landing child the forward part is dropped: runners spread sideways only and stay
    // exactly kAhead in front of where they were.
    if (children > 0)
        spot = spot + ahead * offset.y;
    const float floor = GetRootFloorOffset(*finishCollider, *characterRoot);
    engine::RaycastHit hit;
    if (TryGetGroundHit(spot, finishCollider, characterRoot, hit))
        return hit.point + Vector3::Up() * floor;
    // The sideways shift can carry the spot over an edge; the unshifted base is then tried before
    // giving up on ground.
    if (TryGetGroundHit(base, finishCollider, characterRoot, hit))
        return hit.point + Vector3::Up() * floor;
    return spot;
}

} // namespace Karvex
