#pragma once

namespace engine {

// What Stop does with the particles alive.
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

} // namespace engine
