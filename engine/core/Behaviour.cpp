/*
 * Passes real changes of the enabled flag to the world and ignores repeated values.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored first, so code run by the notification sees the new state.
    enabled_ = enabled;
    if (auto* w = detail::CurrentWorld())
        w->OnBehaviourEnabledChanged(*this, enabled);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

} // namespace engine
