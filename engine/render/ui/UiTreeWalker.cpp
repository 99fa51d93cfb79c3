#include "engine/render/ui/UiTreeWalker.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ui/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// World points to frame pixels (top-left origin): through a camera, or as overlay pixels.
struct Projector {
    const UiCamera* camera = nullptr;
    float scaleX = 1.f, scaleY = 1.f;       // frame pixels per UI screen pixel (overlays)
    float camScaleX = 1.f, camScaleY = 1.f; // frame pixels per render screen pixel (cameras)
    float height = 0.f;

    bool Project(const Vector3& world, Vector2& out) const {
        if (!camera) {
            out = {world.x * scaleX, height - world.y * scaleY};
            return true;
        }
        const Vector3 s = camera->WorldToScreenPoint(world);
        if (!(s.z > 0.f) || !std::isfinite(s.x) || !std::isfinite(s.y))
            return false;
        out = {s.x * camScaleX, height - s.y * camScaleY};
        return true;
    }
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

class Walker {
public:
    Walker(UiDrawList& out, Projector projector) : out_(out), projector_(projector) {}

    void Visit(Transform& t, const Rect& clip) {
        GameObject& go = t.gameObject();
        if (!go.activeSelf())
            return;
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled())
            return;
        const Mask* mask = go.GetComponent<Mask>();
        if (mask && !mask->enabled())
            mask = nullptr;
        if (Graphic* g = go.GetComponent<Graphic>(); g && g->enabled() && (!mask || mask->showMaskGraphic))
            Draw(*g);

        Rect inner = clip;
        const RectMask2D* rectMask = go.GetComponent<RectMask2D>();
        const bool clips = mask || (rectMask && rectMask->enabled());
        if (clips) {
            const RectTransform* rt = go.GetComponent<RectTransform>();
            if (!rt || !ScreenBounds(*rt, inner))
                return; // a mask that cannot be placed shows nothing below it
            inner = Intersect(clip, inner);
            out_.commands.emplace_back(UiDrawList::PushClip{inner});
        }
        for (int i = 0; i < t.childCount(); ++i)
            Visit(*t.GetChild(i), inner);
        if (clips)
            out_.commands.emplace_back(UiDrawList::PopClip{});
    }

    void Draw(const Graphic& g) {
        const Color tint = g.transitionTint();
        const float alpha = CanvasGroup::CombinedAlpha(g.gameObject());
        if (alpha <= 0.f)
            return;
        if (const auto* text = dynamic_cast<const TextBase*>(&g))
            DrawText(*text, tint, alpha);
        else
            DrawMesh(g, tint, alpha);
    }

private:
    bool ScreenBounds(const RectTransform& rt, Rect& out) const {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector3& corner : rt.GetWorldCorners()) {
            Vector2 p;
            if (!projector_.Project(corner, p))
                return false;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        out = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }

    void DrawMesh(const Graphic& g, const Color& tint, float alpha) {
        const std::vector<UIVertex>& vertices = g.mesh();
        if (vertices.empty())
            return;
        const Matrix4x4& m = g.transform().localToWorldMatrix();
        UiDrawList::Mesh mesh;
        if (const auto* image = dynamic_cast<const Image*>(&g); image && image->sprite())
            mesh.texture = image->sprite()->texture();
        mesh.vertices.reserve(vertices.size());
        bool visible = false;
        for (const UIVertex& v : vertices) {
            UiDrawList::Vertex out;
            if (!projector_.Project(m.MultiplyPoint3x4(v.position), out.position))
                return;
            out.uv = v.uv0;
            out.color = v.color * tint;
            out.color.a *= alpha;
            visible = visible || out.color.a > 0.f;
            mesh.vertices.push_back(out);
        }
        if (visible)
            out_.commands.emplace_back(std::move(mesh));
    }

    void DrawText(const TextBase& t, const Color& tint, float alpha) {
        const TextLayout& layout = t.layout();
        const std::shared_ptr<Font> font = t.font();
        const Matrix4x4& m = t.transform().localToWorldMatrix();
        Color base = t.color() * tint;
        base.a *= alpha;
        for (const TextLayout::Line& line : layout.lines) {
            for (const TextLayout::Segment& seg : line.segments) {
                if (seg.text.empty())
                    continue;
                Color c = base;
                if (seg.hasColor) {
                    c = seg.color * tint;
                    c.a = seg.color.a * base.a;
                }
                if (c.a <= 0.f)
                    continue;
                const float x0 = line.x + seg.x;
                Vector2 origin, alongX, alongY;
                if (!projector_.Project(m.MultiplyPoint3x4({x0, line.baseline, 0.f}), origin) ||
                    !projector_.Project(m.MultiplyPoint3x4({x0 + 1.f, line.baseline, 0.f}), alongX) ||
                    !projector_.Project(m.MultiplyPoint3x4({x0, line.baseline + 1.f, 0.f}), alongY))
                    return;
                const Vector2 perUnit = alongX - origin;
                const float pixelsPerUnit = (alongY - origin).Magnitude();
                if (!(pixelsPerUnit > 0.f) || !std::isfinite(pixelsPerUnit))
                    continue; // scaled to nothing
                UiDrawList::Text run;
                run.fontPath = font->path();
                run.bold = seg.bold;
                run.pixelHeight = font->PixelHeightForSize(seg.size) * pixelsPerUnit;
                run.color = c;
                if (t.outlineWidth() > 0.f) {
                    run.outline = t.outlineWidth() * seg.size * pixelsPerUnit;
                    run.outlineColor = t.outlineColor();
                    run.outlineColor.a *= base.a;
                }
                // Glyphs go where the layout measured them, kerning included.
                float x = 0.f;
                char32_t previous = 0;
                for (char32_t code : DecodeUtf8(seg.text)) {
                    const float advance = font->Advance(code, previous, seg.size, seg.bold);
                    const float kern = previous ? advance - font->Advance(code, 0, seg.size, seg.bold) : 0.f;
                    if (code > U' ')
                        run.glyphs.push_back({code, origin + perUnit * (x + kern)});
                    x += advance;
                    previous = code;
                }
                if (seg.strikethrough)
                    Strike(origin, perUnit * seg.width, font->Ascent(seg.size) * 0.35f * pixelsPerUnit,
                           std::max(1.f, seg.size * 0.06f * pixelsPerUnit), c);
                if (!run.glyphs.empty())
                    out_.commands.emplace_back(std::move(run));
            }
        }
    }

    void Strike(Vector2 origin, Vector2 along, float lift, float thickness, const Color& c) {
        const Vector2 a = origin - Vector2(0.f, lift), b = a + along;
        const Vector2 d{0.f, thickness * 0.5f};
        UiDrawList::Mesh mesh;
        for (const Vector2& p : {a - d, a + d, b + d, a - d, b + d, b - d})
            mesh.vertices.push_back({p, {}, c});
        out_.commands.emplace_back(std::move(mesh));
    }

    UiDrawList& out_;
    Projector projector_;
};

// The camera a root canvas is drawn through; false when it cannot be drawn.
bool CanvasCamera(const Canvas& canvas, const UiCamera*& camera) {
    camera = nullptr;
    switch (canvas.renderMode()) {
    case RenderMode::ScreenSpaceOverlay:
        return true;
    case RenderMode::ScreenSpaceCamera:
        // Without a camera the canvas is placed as an overlay.
        camera = canvas.worldCamera();
        return true;
    case RenderMode::WorldSpace:
        camera = canvas.worldCamera();
        if (!camera)
            camera = Camera::main();
        return camera != nullptr;
    }
    return false;
}

} // namespace

void UiTreeWalker::Collect(UiDrawList& out, int width, int height) {
    out.width = width;
    out.height = height;
    out.commands.clear();
    const Rect frame{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
    const Vector2 screen = UiScreen::size();
    Projector overlay;
    overlay.scaleX = static_cast<float>(width) / std::max(screen.x, 1.f);
    overlay.scaleY = static_cast<float>(height) / std::max(screen.y, 1.f);
    overlay.height = static_cast<float>(height);
    overlay.camScaleX = static_cast<float>(width) / static_cast<float>(std::max(Screen::width(), 1));
    overlay.camScaleY = static_cast<float>(height) / static_cast<float>(std::max(Screen::height(), 1));

    if (Camera* main = Camera::main()) {
        Projector world = overlay;
        world.camera = main;
        Walker walker(out, world);
        for (WorldText* label : FindObjectsByType<WorldText>())
            if (label->enabled() && label->canvas() == nullptr)
                walker.Draw(*label);
    }

    UiSystem* ui = UiSystem::Current();
    if (!ui)
        return;
    struct Root {
        Canvas* canvas;
        const UiCamera* camera;
    };
    std::vector<Root> roots;
    for (Canvas* c : ui->canvases()) {
        const UiCamera* camera = nullptr;
        if (c->isActiveAndEnabled() && c->isRootCanvas() && CanvasCamera(*c, camera))
            roots.push_back({c, camera});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        const bool overlayA = a.camera == nullptr, overlayB = b.camera == nullptr;
        if (overlayA != overlayB)
            return overlayB;
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (const Root& root : roots) {
        Projector p = overlay;
        p.camera = root.camera;
        Walker(out, p).Visit(root.canvas->transform(), frame);
    }
}

} // namespace engine
