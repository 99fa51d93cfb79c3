/*
 * Runs a particle emitter as a small state machine over playing_, emitting_ and paused_. Play,
 * Stop, Pause and Clear only change state or drop particles; Simulate does the work over time,
 * moving and expiring the live particles and then walking the emission clock. The rate, the bursts
 * and manual Emit calls all create particles through EmitOne, which enforces the cap.
 * emitAccumulator_ and burstFired_ carry emission progress from one frame to the next, and Play
 * resets them when a run starts afresh.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The callbacks act on their argument and not on this, so one body serves both a single system and
// a whole hierarchy.
template <class F> void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        f(*p);
}

void ParticleSystem::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
    // autoPlayed_ limits this to the first enable: disabling and enabling again does not restart
    // the system. Play sets the flag too, so a manual Play before the first enable also uses it
    // up.
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play(false);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.autoPlayed_ = true;
        // Resuming keeps the clock, the accumulator and the burst counts. The return leaves only
        // this callback, so the remaining systems are still visited.
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        // A system whose emission has ended starts a new cycle even while its last particles live
        // on, and those are kept. Calling Play on one that still emits does not rewind it.
        if (!p.playing_ || !p.emitting_) {
            p.time_ = 0.f;
            p.emitAccumulator_ = 0.f;
            p.burstFired_.assign(p.bursts.size(), 0);
        }
        p.playing_ = true;
        p.emitting_ = true;
        if (Engine* e = Engine::Current())
            RenderSystem::Of(*e).Register(&p);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) {
        // Particles left alive still move and age, because Simulate handles them before it looks
        // at playing_. Lifting the pause lets them finish if the system was frozen.
        p.playing_ = false;
        p.emitting_ = false;
        p.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    // A system with nothing to freeze stays unpaused; otherwise the next Play would merely lift
    // the pause and not start it.
    ForEach(withChildren, [](ParticleSystem& p) { p.paused_ = p.playing_ || !p.particles_.empty(); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
    // Particles can be emitted without Play, so the system registers here as well.
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

void ParticleSystem::EmitOne() {
    // Particles over the cap are dropped, not postponed: the caller has already counted them as
    // emitted. A negative maxParticles acts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0))
        return;
    const Transform& t = transform();
    const Vector2 disc = random_.InsideUnitCircle() * shapeRadius;
    // The spread is the cone's radius one unit ahead of the disc. At 45 degrees it is 1, so a tilt
    // of (1, 0) gives the direction (1, 0, 1) before normalising. The clamp to 89 keeps the
    // tangent finite.
    const float spread = std::tan(Mathf::Clamp(shapeAngle, 0.f, 89.f) * Mathf::Deg2Rad);
    const Vector2 tilt = random_.InsideUnitCircle() * spread;
    const Vector3 localDir = Vector3(tilt.x, tilt.y, 1.f).Normalized();
    Particle p;
    p.position = t.TransformPoint(Vector3(disc.x, disc.y, 0.f));
    p.velocity = t.TransformDirection(localDir) * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.f)
        return;
    const Vector3 gravity = Vector3(0.f, -9.81f, 0.f) * gravityModifier;
    // Velocity changes before position, so a step already moves with its new speed. Particles
    // emitted further down start at age 0 and first move in the next call.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles for this
    // frame's new ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_)
        return;
    if (emitting_) {
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // Walk the frame cycle by cycle so bursts and the rate see every cycle boundary.
        while (remaining > 0.f && emitting_) {
            // A step stops at the cycle's end. With a 5 second cycle at 4.9 and a dt of 0.3, the
            // first step covers 0.1 and, when looping, the second covers 0.2 of the next cycle.
            const float step = std::min(remaining, cycle - time_);
            const float to = time_ + step;
            // The clock runs on while emission is disabled. Bursts that came due meanwhile fire if
            // it is enabled again within the same cycle.
            if (emissionEnabled) {
                // The fraction is carried over so that low rates still emit: a rate of 10 over
                // 0.25 seconds adds 2.5, which emits two particles and keeps 0.5.
                emitAccumulator_ += rateOverTime * step;
                const int n = static_cast<int>(emitAccumulator_);
                emitAccumulator_ -= static_cast<float>(n);
                for (int i = 0; i < n; ++i)
                    EmitOne();
                // The burst list may change size during play; added entries start as not yet
                // fired.
                burstFired_.resize(bursts.size(), 0);
                for (size_t b = 0; b < bursts.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    const float interval = std::max(burst.repeatInterval, 1e-3f);
                    // With a cycleCount of 0 or less, the end of the cycle is meant to end the
                    // repeats; the large number is only a bound.
                    const int cycles = burst.cycleCount > 0 ? burst.cycleCount : 1 << 20;
                    while (burstFired_[b] < cycles) {
                        const float at = burst.time + interval * static_cast<float>(burstFired_[b]);
                        // A burst due exactly at the end of the step waits for the next one. Three
                        // repeats from time 0 at 0.01 intervals, with a first step of 0.016, fire
                        // at 0 and 0.01 now and at 0.02 later.
                        if (at >= cycle || at >= to)
                            break;
                        for (int i = 0; i < burst.count; ++i)
                            EmitOne();
                        ++burstFired_[b];
                    }
                }
            }
            time_ = to;
            remaining -= step;
            if (time_ >= cycle - 1e-6f) {
                if (loop) {
                    time_ = 0.f;
                    burstFired_.assign(bursts.size(), 0);
                } else
                    emitting_ = false;
            }
        }
    }
    // A finished one-shot system counts as playing until its last particle has expired.
    if (!emitting_ && particles_.empty())
        playing_ = false;
}

void ParticleSystem::Register(TypeRegistry& r) {
    r.Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius);
}

} // namespace engine
