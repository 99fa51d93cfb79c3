#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component with an enabled flag. Disabled behaviours get no updates and no contact callbacks;
// one that is disabled when its object first activates wakes only when it is first enabled.
class Behaviour : public Component {
public:
    // The own enabled flag.
    bool enabled() const { return enabled_; }
    // Sets the flag; runs Awake (first time), OnEnable or OnDisable when the object is active.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isEnabledSelf() const override { return enabled_; }

protected:
    Behaviour() = default;

private:
    friend class detail::Cloner;
    bool enabled_ = true;
};

} // namespace engine
