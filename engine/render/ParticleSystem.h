#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RandomGenerator.h"
#include "engine/math/Color.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ParticleSystemStopBehavior.h"

#include <vector>

namespace engine {

class TypeRegistry;

// Emits, moves and ages particles on game time; drawn as camera-facing billboards (with the
// material of a ParticleSystemRenderer on the same object when there is one). Particles leave
// along the object's forward within a cone of `shapeAngle` degrees from a disc of `shapeRadius`.
class ParticleSystem final : public Behaviour {
public:
    ParticleSystem() = default;

    // Length of one cycle in seconds.
    float duration = 5.f;
    // Whether cycles repeat.
    bool loop = true;
    // Starts playing when enabled the first time.
    bool playOnAwake = true;
    // Seconds a particle lives.
    float startLifetime = 5.f;
    // Initial speed.
    float startSpeed = 5.f;
    // Initial size.
    float startSize = 1.f;
    // Initial colour.
    Color startColor = Color::White();
    // Gravity multiplier (9.81 m/s2 down).
    float gravityModifier = 0.f;
    // Cap on live particles.
    int maxParticles = 1000;
    // Whether particles fade out over their life.
    bool fadeOut = true;
    // Whether the emission module runs.
    bool emissionEnabled = true;
    // Particles per second while emitting.
    float rateOverTime = 10.f;
    // Bursts of the cycle.
    std::vector<ParticleBurst> bursts;
    // Emission cone half-angle in degrees.
    float shapeAngle = 25.f;
    // Emission disc radius.
    float shapeRadius = 1.f;

    // Starts (or resumes) emitting, also on child systems when `withChildren`.
    void Play(bool withChildren = true);
    // Stops emitting (and clears with StopEmittingAndClear), also on child systems.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Freezes the simulation.
    void Pause(bool withChildren = true);
    // Removes every live particle, also on child systems.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Moves the simulation on by `dt` seconds (the render system calls it each frame).
    void Simulate(float dt);

    // True from Play until stopped, or until a non-looping cycle ended and its particles died.
    bool isPlaying() const { return playing_ && !paused_; }
    // True while paused.
    bool isPaused() const { return paused_; }
    // True when not playing and no particle is alive.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // True while new particles come out.
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // Number of live particles.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The live particles.
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void EmitOne();
    template <class F> void ForEach(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    RandomGenerator random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool autoPlayed_ = false;
    float time_ = 0.f;
    float emitAccumulator_ = 0.f;
    std::vector<int> burstFired_;
};

} // namespace engine
