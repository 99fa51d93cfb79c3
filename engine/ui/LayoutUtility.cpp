/*
 * Answers what size an object wants along an axis (0 is width, anything else height) by asking its
 * enabled layout elements. The size queries share Property, which picks one value by priority, and
 * differ only in the getter they pass and in the preferred size being raised to the minimum.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <climits>

namespace engine {

namespace {

// The highest priority with a non-negative value wins, and equal priorities yield the larger
// value. Without such a value the fallback is returned.
template <class Getter> float Property(const RectTransform& rect, Getter get, float fallback) {
    const GameObject& go = rect.gameObject();
    float value = fallback;
    int best = INT_MIN;
    for (size_t i = 0; i < go.componentCount(); ++i) {
        Component* c = go.componentAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e)
            continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled())
            continue;
        const int priority = e->layoutPriority();
        if (priority < best)
            continue;
        const float v = get(*e);
        // A negative value means no opinion and leaves `best` untouched, so lower priorities still
        // count. With -1 at priority 1 and 80 and 100 at priority 0, the result is 100.
        if (v < 0.f)
            continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float pref = axis == 0
                           ? Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.f)
                           : Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.f);
    // The two sizes may come from different components, so a preferred 50 beside a minimum of 80
    // yields 80.
    const float min = GetMinSize(rect, axis);
    return pref > min ? pref : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.f);
}

bool LayoutUtility::IgnoresLayout(const GameObject& go) {
    // One enabled element with the flag set is enough; a disabled one has no effect.
    for (LayoutElement* e : go.GetComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout)
            return true;
    return false;
}

} // namespace engine
