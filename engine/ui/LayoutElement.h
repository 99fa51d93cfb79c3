#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class TypeRegistry;

// Overrides the sizes layouts read for its object (-1: no override), or takes it out of layout.
class LayoutElement final : public Behaviour, public ILayoutElement {
public:
    LayoutElement() = default;

    // Layout groups skip the object and leave its rectangle alone.
    bool ignoreLayout = false;
    float minWidthValue = -1.f;        // smallest width
    float minHeightValue = -1.f;       // smallest height
    float preferredWidthValue = -1.f;  // width when there is room
    float preferredHeightValue = -1.f; // height when there is room
    float flexibleWidthValue = -1.f;   // share of extra width
    float flexibleHeightValue = -1.f;  // share of extra height
    int priority = 1;                  // beats the object's other size sources

    float minWidth() const override { return minWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    void AppendLayoutState(std::vector<uint64_t>& out) const override {
        out.insert(out.end(), {ignoreLayout, LayoutWord(minWidthValue), LayoutWord(minHeightValue),
                               LayoutWord(preferredWidthValue), LayoutWord(preferredHeightValue),
                               LayoutWord(flexibleWidthValue), LayoutWord(flexibleHeightValue),
                               static_cast<uint64_t>(priority)});
    }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
