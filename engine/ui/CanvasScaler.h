#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class TypeRegistry;

// Sets the scale factor of the root canvas on its object: constant, or scaled against a reference
// resolution by a blend of the width and height ratios (0 = match width, 1 = match height).
class CanvasScaler final : public Behaviour {
public:
    // How the scale factor is chosen.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler() = default;

    void OnEnable() override;
    void OnDisable() override;

    // How the scale factor is chosen.
    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    // The resolution the UI was designed for (the game's is 1248 x 2688).
    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r);
    // 0 matches the width, 1 the height, in between blends them logarithmically.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // The factor for constant pixel size.
    float scaleFactor() const { return constantFactor_; }
    void SetScaleFactor(float f);

    // The factor for a screen of `screen` pixels.
    float ComputeScaleFactor(Vector2 screen) const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Refresh();

    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{1248.f, 2688.f};
    float match_ = 0.f;
    float constantFactor_ = 1.f;
};

} // namespace engine
