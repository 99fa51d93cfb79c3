/*
 * Computes the box around the live particles of the ParticleSystem on the same object, and derives
 * the local box from the world one.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

Bounds ParticleSystemRenderer::bounds() const {
    auto* ps = GetComponent<ParticleSystem>();
    Bounds b(transform().position(), Vector3::Zero());
    if (!ps || ps->particles().empty())
        return b;
    // Particles are in world space and may have left the object behind, so the box restarts at the
    // first particle instead of including the object's position.
    b = Bounds(ps->particles().front().position, Vector3::Zero());
    for (const Particle& p : ps->particles()) {
        b.Encapsulate(p.position);
    }
    // Until here the box holds only particle centres; this adds room for their size.
    b.Expand(ps->startSize);
    return b;
}

Bounds ParticleSystemRenderer::localBounds() const {
    const Bounds world = bounds();
    return Bounds(transform().InverseTransformPoint(world.center), world.size());
}

void ParticleSystemRenderer::Register(TypeRegistry& r) {
    r.Component<ParticleSystemRenderer>("ParticleSystemRenderer")
        .Base<Renderer>()
        .Field("mesh", &ParticleSystemRenderer::mesh);
}

} // namespace engine
