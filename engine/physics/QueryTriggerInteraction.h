#pragma once

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal, // follow Physics::queriesHitTriggers()
    Ignore,    // never report triggers
    Collide,   // always report triggers
};

} // namespace engine
