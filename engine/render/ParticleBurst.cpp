/*
 * Declares the burst's four fields as a record rather than a component, so that a ParticleSystem
 * can hold a list of them as a field.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/assets/Reflection.h"

namespace engine {

void ParticleBurst::Register(TypeRegistry& r) {
    r.Record<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycleCount", &ParticleBurst::cycleCount)
        .Field("repeatInterval", &ParticleBurst::repeatInterval);
}

} // namespace engine
