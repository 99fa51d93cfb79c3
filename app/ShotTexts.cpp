/*
 * Finds the texts that show on a screenshot and logs the box of their first line. The box is built
 * in the text's local space from the line's layout and the font's metrics, then taken to world
 * space as four corners. The root canvas then decides the output: overlay texts are scaled to shot
 * pixels and reduced to a rectangle, while texts in the world keep all four corners.
 */
#include "app/ShotTexts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/RenderMode.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiScreen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace app {

namespace {

std::string Point(const engine::Vector3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

} // namespace

void LogShotTexts(int width, int height) {
    const engine::Vector2 screen = engine::UiScreen::size();
    // Scale from UI screen units to shot pixels: a 1080 wide shot of a 540 wide UI gives 2, so x
    // 100 becomes 200. The floor of 1 avoids dividing by zero when the UI size is unset.
    const float sx = static_cast<float>(width) / std::max(screen.x, 1.f);
    const float sy = static_cast<float>(height) / std::max(screen.y, 1.f);
    for (engine::TextBase* text : engine::FindObjectsByType<engine::TextBase>()) {
        if (!text->isActiveAndEnabled() || text->text().empty() || text->color().a <= 0.f ||
            engine::CanvasGroup::CombinedAlpha(text->gameObject()) <= 0.f)
            continue;
        // A layout can have no lines or segments even for non-empty text; the indexing below needs
        // one of each.
        const engine::TextLayout& layout = text->layout();
        if (layout.lines.empty() || layout.lines[0].segments.empty())
            continue;
        const engine::TextLayout::Line& line = layout.lines[0];
        // The first segment's size stands for the whole line, so a larger segment later in it does
        // not raise the box.
        const float size = line.segments[0].size;
        // Local y points up: with baseline 10, descent 2 and ascent 8 the box runs from 8 to 18.
        const float bottom = line.baseline - text->font()->Descent(size);
        const float top = line.baseline + text->font()->Ascent(size);
        const engine::Matrix4x4& m = text->transform().localToWorldMatrix();
        // Order is bottom-left, top-left, top-right, bottom-right, so corners 0 and 2 form the
        // diagonal tested next.
        const std::array<engine::Vector3, 4> corners = {
            m.MultiplyPoint3x4({line.x, bottom, 0.f}), m.MultiplyPoint3x4({line.x, top, 0.f}),
            m.MultiplyPoint3x4({line.x + line.width, top, 0.f}),
            m.MultiplyPoint3x4({line.x + line.width, bottom, 0.f})};
        if ((corners[2] - corners[0]).SqrMagnitude() <= 0.f)
            continue; // scaled to nothing
        const engine::Canvas* canvas = text->canvas();
        const engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        if (root && root->renderMode() == engine::RenderMode::ScreenSpaceOverlay) {
            // The seeds lie far outside screen coordinates, so the first corner replaces all four.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const engine::Vector3& c : corners) {
                x0 = std::min(x0, c.x * sx);
                y0 = std::min(y0, c.y * sy);
                x1 = std::max(x1, c.x * sx);
                y1 = std::max(y1, c.y * sy);
            }
            char box[120];
            std::snprintf(box, sizeof box, " box (%.1f, %.1f) (%.1f, %.1f)", static_cast<double>(x0),
                          static_cast<double>(y0), static_cast<double>(x1), static_cast<double>(y1));
            engine::Log::Info("[riot] screenshot screen text \"" + text->text() + "\"" + box);
        } else if (!root || root->renderMode() == engine::RenderMode::WorldSpace) {
            engine::Log::Info("[riot] screenshot world text \"" + text->text() + "\" corners " +
                              Point(corners[0]) + " " + Point(corners[1]) + " " + Point(corners[2]) + " " +
                              Point(corners[3]));
        }
    }
}

} // namespace app
