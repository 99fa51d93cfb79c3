#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RenderMode.h"
#include "engine/ui/UiCamera.h"

namespace engine {

class RectTransform;
class TypeRegistry;

// The root of a UI tree. A root canvas in screen space sizes its RectTransform to the screen (in
// canvas units: pixels divided by the scale factor) and places it over the screen (overlay: world
// units are pixels) or at `planeDistance` in front of its camera. A world-space canvas is an
// ordinary rectangle in the world. Drawing order inside a canvas is sibling order, depth first.
class Canvas final : public Behaviour {
public:
    Canvas() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // How the canvas is placed.
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera of a screen-space-camera or world-space canvas (may be missing).
    UiCamera* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(UiCamera* camera);
    // The camera pointer events and conversions use: nullptr for overlays and camera-less canvases.
    UiCamera* eventCamera() const;
    // Distance of a screen-space-camera canvas in front of its camera.
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d);
    // Order among root canvases (higher draws on top).
    int sortingOrder = 0;
    // Canvas pixels per canvas unit: from the CanvasScaler when there is one, else the own value.
    float scaleFactor() const;
    // Sets the own scale factor (used without a CanvasScaler; at least 0.0001).
    void SetScaleFactor(float f);
    // True when no ancestor has a canvas.
    bool isRootCanvas() const;
    // The top-most canvas above (self when root).
    Canvas* rootCanvas() const;
    // The canvas's rectangle.
    RectTransform& rectTransform() const;

    // Places and sizes a root screen-space canvas for the current screen and camera.
    void UpdatePlacement();
    // Lays out and places every canvas now ("refresh the canvases at once").
    static void ForceUpdateCanvases();

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<UiCamera> worldCamera_;
    float planeDistance_ = 100.f;
    float scaleFactor_ = 1.f;
};

} // namespace engine
