/*
 * Turns a screen size into a scale factor and has the canvas placed again whenever an input
 * changes. Each setter limits its value, stores it and calls Refresh.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

void CanvasScaler::OnEnable() {
    Refresh();
}

void CanvasScaler::OnDisable() {
    Refresh();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
    Refresh();
}

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // A zero reference would divide by zero; keep at least a pixel.
    reference_ = {r.x < 1.f ? 1.f : r.x, r.y < 1.f ? 1.f : r.y};
    Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    Refresh();
}

void CanvasScaler::SetScaleFactor(float f) {
    constantFactor_ = f < 0.0001f ? 0.0001f : f;
    Refresh();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize)
        return constantFactor_;
    // The logarithms below need positive ratios, so an empty screen gets a neutral factor.
    if (screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    const float logW = std::log2(screen.x / reference_.x);
    const float logH = std::log2(screen.y / reference_.y);
    // Blending exponents gives a geometric mean: with a 1248 x 2688 reference, a 624 x 2688 screen
    // and match 0.5, the logs are -1 and 0, so the factor is 2^-0.5, about 0.71.
    return std::pow(2.f, logW + (logH - logW) * match_);
}

void CanvasScaler::Refresh() {
    // Without an active, enabled canvas on this object nothing is placed.
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled())
        canvas->UpdatePlacement();
}

void CanvasScaler::Register(TypeRegistry& r) {
    r.Component<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::mode_)
        .Field("referenceResolution", &CanvasScaler::reference_)
        .Field("matchWidthOrHeight", &CanvasScaler::match_)
        .Field("scaleFactor", &CanvasScaler::constantFactor_);
}

} // namespace engine
