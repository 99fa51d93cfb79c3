/*
 * Walks the scene's graphics and logs the screen rectangle of those that can be seen on overlay
 * canvases. Layout is brought up to date first, then each graphic's world corners are reduced to a
 * box and printed with its object path.
 */
#include "app/ShotLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace app {

namespace {

// Climbs from the object to its root, putting each parent's name in front: Label under Panel under
// Menu gives "Menu/Panel/Label".
std::string PathOf(const engine::Transform& t) {
    std::string path = t.gameObject().name();
    for (const engine::Transform* p = t.parent(); p != nullptr; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

} // namespace

void LogShotLayout() {
    // Without this, the corners read below could predate pending layout changes.
    engine::Canvas::ForceUpdateCanvases();
    for (const engine::Graphic* g : engine::FindObjectsByType<engine::Graphic>()) {
        if (!g->isActiveAndEnabled() || g->drawColor().a <= 0.f)
            continue;
        const engine::Canvas* canvas = g->canvas();
        const engine::RectTransform* rect = g->rectTransform();
        // The root canvas decides the render mode, so a graphic on a nested canvas is judged by
        // the outermost one.
        if (canvas == nullptr || rect == nullptr ||
            canvas->rootCanvas()->renderMode() != engine::RenderMode::ScreenSpaceOverlay)
            continue;
        const auto corners = rect->GetWorldCorners();
        // The box starts as the first corner and grows over the rest, so a rotated graphic gets
        // its axis-aligned bounds.
        float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (const auto& c : corners) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
        char box[120];
        std::snprintf(box, sizeof box, " rect (%.1f, %.1f, %.1f, %.1f)", static_cast<double>(x0),
                      static_cast<double>(y0), static_cast<double>(x1), static_cast<double>(y1));
        engine::Log::Info("[riot] screenshot ui \"" + PathOf(g->transform()) + "\"" + box);
    }
}

} // namespace app
