#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class TypeRegistry;

// Sizes its own rectangle to the minimum or preferred size of its content (layout group, text,
// image), so scroll content grows with its rows.
class ContentSizeFitter final : public Behaviour {
public:
    // What a direction is fitted to.
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;

    FitMode horizontalFit = FitMode::Unconstrained; // width
    FitMode verticalFit = FitMode::Unconstrained;   // height

    // Applies the fit along x, then along y (the rebuilder calls them in its passes).
    void SetLayoutHorizontal();
    void SetLayoutVertical();

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Fit(int axis);
};

} // namespace engine
