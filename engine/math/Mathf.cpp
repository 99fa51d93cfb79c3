/*
 * Spring smoothing, shortest-way angle steps and half-to-even rounding. SmoothDamp keeps its state
 * in the caller's currentVelocity, so the same variable must be passed on every step. The angle
 * functions first reduce the difference to a signed turn of at most 180 degrees, and the positions
 * they return are not wrapped: LerpAngle from 350 to 10 at 0.5 gives 360.
 */
#include "engine/math/Mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A paused or zero-length frame would divide by zero below; nothing moves.
    if (!(deltaTime > 0.f))
        return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Padé approximation of exp(-x), as the engine uses.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed: with maxSpeed 10 and smoothTime 0.5 the spring sees at
    // most 5 units, and target is moved to match.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never step past the target.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        // output equals originalTo here, so the stored velocity becomes 0.
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10, Repeat(-340, 360) gives 20; from 10 to 350 it gives 340, which becomes -20
    // below.
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f)
        delta -= 360.f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.f);
    if (delta > 180.f)
        delta -= 360.f;
    return a + delta * Clamp01(t);
}

float Mathf::Round(float f) {
    float r = std::round(f); // half away from zero
    // For 2.5, std::round gives 3, but 2 * round(1.25) gives 2.
    if (Abs(f - std::trunc(f)) == 0.5f)
        r = 2.f * std::round(f / 2.f); // exact halves go to the even neighbour
    return r;
}

} // namespace engine
