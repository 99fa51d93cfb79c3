/*
 * Draws a flat board for each in-scene ad placement the camera can see and reports taps on the
 * boards to the ad service. BoardOf projects a placement to a pixel rectangle, and both Draw and
 * PostLateUpdate use it, so the tap area follows the drawn board as long as the screen and the
 * drawn frame have the same size. Nothing is cached: camera and placements are read again on each
 * call.
 */
#include "app/InSceneAdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ui/UiDrawList.h"
#include "engine/render/ui/UiDrawer.h"
#include "engine/services/AppServices.h"
#include "engine/services/InSceneAdService.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace app {

InSceneAdOverlay& InSceneAdOverlay::Install(engine::Engine& engine) {
    if (auto* existing = engine.GetSystem<InSceneAdOverlay>())
        return *existing;
    InSceneAdOverlay* overlay = engine.AddSystem(std::make_unique<InSceneAdOverlay>(engine));
    engine::UiDrawer::Install(engine).AddOverlay(
        [overlay](engine::UiDrawList& list, int w, int h) { overlay->Draw(list, w, h); });
    return *overlay;
}

// A camera set on the service wins. Without a usable one, the main camera serves only if
// autoCamera is on; otherwise the result is null and no board is drawn or tapped.
engine::Camera* InSceneAdOverlay::camera() const {
    engine::InSceneAdService& ads = engine::AppServices::Of(engine_).inSceneAds();
    if (auto* own = dynamic_cast<engine::Camera*>(ads.camera()))
        return own;
    return ads.autoCamera() ? engine::Camera::main() : nullptr;
}

std::optional<engine::Rect> InSceneAdOverlay::BoardOf(const engine::InScenePlacement& p, int width,
                                                      int height) const {
    engine::Camera* cam = camera();
    if (cam == nullptr)
        return std::nullopt;
    const engine::Vector3 centre = cam->WorldToViewportPoint(p.position);
    // A point at or behind the near plane has no usable projection, so the board is dropped.
    if (centre.z <= cam->nearClipPlane)
        return std::nullopt;
    // Size at the board's depth, measured along the camera's own axes so the board faces it.
    const engine::Transform& t = cam->transform();
    const engine::Vector3 right = t.rotation() * engine::Vector3(1, 0, 0),
                          up = t.rotation() * engine::Vector3(0, 1, 0);
    // Projects the board's upper right corner; its distance from the centre is half the board as a
    // share of the frame. With centre x 0.5, corner x 0.6 and a width of 1000, halfW is 100 and
    // the board spans 400 to 600.
    const engine::Vector3 corner =
        cam->WorldToViewportPoint(p.position + right * (p.size.x * 0.5f) + up * (p.size.y * 0.5f));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float halfW = std::abs(corner.x - centre.x) * w, halfH = std::abs(corner.y - centre.y) * h;
    // Viewport y runs up; the frame's rows run down.
    return engine::Rect{centre.x * w - halfW, (1.f - centre.y) * h - halfH, halfW * 2.f, halfH * 2.f};
}

void InSceneAdOverlay::Draw(engine::UiDrawList& list, int width, int height) const {
    const engine::Color board{kBoard[0], kBoard[1], kBoard[2], kBoard[3]}, ink{0.08f, 0.08f, 0.1f, 1.f};
    for (const engine::InScenePlacement& p : engine::AppServices::Of(engine_).inSceneAds().placements()) {
        const std::optional<engine::Rect> rect = BoardOf(p, width, height);
        if (!rect)
            continue;
        list.AddRect(*rect, board);
        // The mark sits in the top-left corner, so the board's middle stays plain.
        const float line = std::max(10.f, rect->height * 0.25f);
        // The text is a quarter of the board's height, but at least 10 px: 20 px on an 80 px
        // board.
        list.AddLine("AD", {rect->x + line * 0.3f, rect->y + line * 0.2f}, line, ink,
                     *engine::Font::Default());
    }
}

void InSceneAdOverlay::PostLateUpdate() {
    engine::InSceneAdService& ads = engine::AppServices::Of(engine_).inSceneAds();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.phase != engine::TouchPhase::Began)
            continue;
        // Touches count from the bottom-left; boards from the top-left.
        const engine::Vector2 at{t.position.x, static_cast<float>(h) - t.position.y};
        for (const engine::InScenePlacement& p : ads.placements())
            if (const auto rect = BoardOf(p, w, h); rect && rect->Contains(at)) {
                // One touch clicks one placement at most: where boards overlap, the first in the
                // list gets it. Leaving the loop here also means the list is not walked further
                // after Click.
                ads.Click(p.id);
                break;
            }
    }
}

} // namespace app
