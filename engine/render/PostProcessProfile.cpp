/*
 * Replaces an entry of exactly the same dynamic type in place, or appends, so adding here creates
 * no second entry of a type; null is ignored.
 */
#include "engine/render/PostProcessProfile.h"

#include <typeinfo>

namespace engine {

void PostProcessProfile::AddSettings(std::shared_ptr<PostProcessEffectSettings> s) {
    if (!s)
        return;
    for (auto& existing : settings)
        if (typeid(*existing) == typeid(*s)) {
            existing = std::move(s);
            return;
        }
    settings.push_back(std::move(s));
}

} // namespace engine
