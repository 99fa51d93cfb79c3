#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    // Normal destruction unregisters first; this covers teardown paths that skip it.
    if (detail::World* w = detail::CurrentWorld()) {
        w->fixedList.Remove(*this);
        w->updateList.Remove(*this);
        w->lateList.Remove(*this);
    }
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::tag() const {
    return gameObject_->tag();
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

} // namespace engine
