/*
 * Fits a root screen-space canvas to the screen or to its camera's view. Enabling it and the
 * setters for mode, camera, plane distance and scale all end in UpdatePlacement, which sizes the
 * RectTransform and writes the transform. Enabling also registers it with the current UiSystem, if
 * there is one, and disabling unregisters it.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current())
        ui->Register(*this);
    UpdatePlacement();
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Current())
        ui->Unregister(*this);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdatePlacement();
}

void Canvas::SetWorldCamera(UiCamera* camera) {
    worldCamera_ = camera;
    UpdatePlacement();
}

// Mode and camera are taken from the root, so nested canvases follow it. Null means overlay, or
// that no camera is set.
UiCamera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return root->worldCamera_.Get();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    UpdatePlacement();
}

// An enabled CanvasScaler on a root screen-space canvas overrides the stored factor.
float Canvas::scaleFactor() const {
    if (renderMode_ != RenderMode::WorldSpace && isRootCanvas())
        if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
            return scaler->ComputeScaleFactor(UiScreen::size());
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float f) {
    // Zero and negative factors are raised to 0.0001, because UpdatePlacement divides the screen
    // size by the scale.
    scaleFactor_ = f < 0.0001f ? 0.0001f : f;
    UpdatePlacement();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    return true;
}

// The walk goes on to the top, so the outermost canvas wins. Without a canvas above, the result is
// this one.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>())
            root = c;
    return const_cast<Canvas*>(root);
}

RectTransform& Canvas::rectTransform() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        rt = gameObject().AddComponent<RectTransform>();
    return *rt;
}

namespace {
// Exact comparison: q and -q count as different although they are the same rotation, which costs
// only an extra write.
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

void Canvas::UpdatePlacement() {
    // World-space and nested canvases keep the placement they were given.
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas())
        return;
    RectTransform& rt = rectTransform();
    Transform& t = transform();
    const float scale = scaleFactor();
    // Camera mode without a camera is placed like an overlay.
    UiCamera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    const Vector2 screen = camera ? camera->pixelRect().size() : UiScreen::size();
    rt.SetAnchorsPivotAndSize(Vector2::Zero(), Vector2::Zero(), {0.5f, 0.5f}, screen / scale);
    // Unchanged values are not written again, so a still canvas keeps its transforms' versions
    // and its layout is skipped.
    if (!camera) {
        if (!Same(t.localRotation(), Quaternion::Identity()))
            t.SetLocalRotation(Quaternion::Identity());
        if (t.localScale() != Vector3{scale, scale, scale})
            t.SetLocalScale({scale, scale, scale});
        if (rt.anchoredPosition() != screen * 0.5f)
            rt.SetAnchoredPosition(screen * 0.5f);
        return;
    }
    // World units per screen pixel at the plane, measured along the camera's right axis.
    const Rect view = camera->pixelRect();
    const Vector3 centre = camera->ScreenToWorldPoint({view.center().x, view.center().y, planeDistance_});
    const Vector3 right = camera->ScreenToWorldPoint({view.xMax(), view.center().y, planeDistance_});
    // If half of a 1000 pixel view spans 5 units, a pixel is 5 / 500 = 0.01 units. At scale 2 the
    // rect is 500 wide and s is 0.02, so it covers the full 10 units.
    const float unitsPerPixel = view.width > 0.f ? (right - centre).Magnitude() / (view.width * 0.5f) : 1.f;
    const float s = unitsPerPixel * scale;
    const Quaternion rotation = camera->transform().rotation();
    if (t.position() != centre || !Same(t.rotation(), rotation))
        t.SetPositionAndRotation(centre, rotation);
    if (t.localScale() != Vector3{s, s, s})
        t.SetLocalScale({s, s, s});
    rt.Sync();
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Current())
        ui->UpdateCanvases();
}

void Canvas::Register(TypeRegistry& r) {
    r.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor_);
}

} // namespace engine
