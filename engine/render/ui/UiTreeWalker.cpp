/*
 * Collect and CollectWorld pick the roots to draw and hand each one to a Walker, with a list to
 * fill and a Projector that maps points to frame pixels. Visit descends the tree, drawing a node's
 * own graphic before its children and passing the narrowed clip rectangle down; Draw parts text
 * from meshes, and Emit appends to the list the walker was made for. Screen lists get projected
 * positions, while world lists keep world positions and use the projector for clips and text pixel
 * sizes. Meshes and layouts are read as they stand, so they must be up to date beforehand.
 */
#include "engine/render/ui/UiTreeWalker.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ui/UiDrawList.h"
#include "engine/render/ui/UiWorldDrawList.h"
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
#include <type_traits>
#include <utility>

namespace engine {

namespace {

// World points to frame pixels (top-left origin): through a camera, or as overlay pixels.
struct Projector {
    // Null selects the overlay mapping, where world x and y already are UI screen pixels and z is
    // ignored.
    const UiCamera* camera = nullptr;
    float scaleX = 1.f, scaleY = 1.f;       // frame pixels per UI screen pixel (overlays)
    float camScaleX = 1.f, camScaleY = 1.f; // frame pixels per render screen pixel (cameras)
    float height = 0.f;

    // On false `out` is left untouched and the caller gives up what it was placing. With scaleY
    // 0.5 and height 1000, an overlay point at y = 1100 lands at 1000 - 550 = 450.
    bool Project(const Vector3& world, Vector2& out) const {
        if (!camera) {
            out = {world.x * scaleX, height - world.y * scaleY};
            return true;
        }
        const Vector3 s = camera->WorldToScreenPoint(world);
        // The depth test is negated so that NaN is refused along with points at or behind the
        // camera.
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

// Glyphs of one layout segment at their left ends on the baseline, in layout units from the
// segment's start: both placements (screen and world) draw from this one measure.
struct PlacedGlyph {
    char32_t code;
    float x;
};
// An advance asked with a previous character includes their kerning, so its difference from the
// plain advance is this glyph's shift. If a glyph advances 10 alone and 9 after its neighbour, it
// is drawn 1 unit left of the pen and the pen moves on by 9.
std::vector<PlacedGlyph> PlaceGlyphs(const Font& font, const TextLayout::Segment& seg) {
    std::vector<PlacedGlyph> out;
    float x = 0.f;
    char32_t previous = 0;
    for (char32_t code : DecodeUtf8(seg.text)) {
        const float advance = font.Advance(code, previous, seg.size, seg.bold);
        const float kern = previous ? advance - font.Advance(code, 0, seg.size, seg.bold) : 0.f;
        // Spaces and control characters are not drawn, but they still move the pen and count as
        // the previous character for kerning.
        if (code > U' ')
            out.push_back({code, x + kern});
        x += advance;
        previous = code;
    }
    return out;
}

// Walks a canvas (or draws one label) into the overlay list, or, given a world list, into world
// units for the 3D pass; the projector places clips and picks glyph raster sizes either way.
class Walker {
public:
    Walker(UiDrawList& out, Projector projector) : out_(&out), projector_(projector) {}
    Walker(UiWorldDrawList& world, Projector projector) : world_(&world), projector_(projector) {}

    void Visit(Transform& t, const Rect& clip) {
        GameObject& go = t.gameObject();
        // The node's own flag is enough, because an inactive parent ends the walk before its
        // children are reached.
        if (!go.activeSelf())
            return;
        if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled())
            return;
        const Mask* mask = go.GetComponent<Mask>();
        if (mask && !mask->enabled())
            mask = nullptr;
        // Drawn before the clip is pushed, so a mask's own graphic lies under its children and is
        // not cut by its own rectangle.
        if (Graphic* g = go.GetComponent<Graphic>(); g && g->enabled() && (!mask || mask->showMaskGraphic))
            Draw(*g);

        Rect inner = clip;
        const RectMask2D* rectMask = go.GetComponent<RectMask2D>();
        const bool clips = mask || (rectMask && rectMask->enabled());
        if (clips) {
            const RectTransform* rt = go.GetComponent<RectTransform>();
            // Leaving here comes before PushClip is emitted, so pushes and pops stay paired.
            if (!rt || !ScreenBounds(*rt, inner))
                return; // a mask that cannot be placed shows nothing below it
            // The pushed rectangle already includes the masks above it. An empty result does not
            // stop the walk: the children are still emitted under a zero-size clip.
            inner = Intersect(clip, inner);
            Emit(UiDrawList::PushClip{inner});
        }
        for (int i = 0; i < t.childCount(); ++i)
            Visit(*t.GetChild(i), inner);
        if (clips)
            Emit(UiDrawList::PopClip{});
    }

    // Public because a label without a canvas is drawn without a walk. Group alpha is asked for
    // afresh for each graphic, so Visit does not carry it down.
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
    // Adds a command to the list being filled (clips go to either; the rest only to its own).
    template <typename C> void Emit(C&& command) {
        // Which branches exist is settled at compile time by whether a list's variant can hold C.
        // Clips fit both, so the pointer decides; a mesh or text run of the other list's type
        // would be dropped silently, which is why callers test world_ before building one.
        if constexpr (std::is_constructible_v<UiWorldDrawList::Command, C>) {
            if (world_) {
                world_->commands.emplace_back(std::forward<C>(command));
                return;
            }
        }
        if constexpr (std::is_constructible_v<UiDrawList::Command, C>) {
            if (out_)
                out_->commands.emplace_back(std::forward<C>(command));
        }
    }

    // Gives the axis-aligned box around the projected corners, so a rotated mask clips to its
    // bounding box. One corner that cannot be projected fails the whole rectangle.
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
        std::shared_ptr<Texture2D> texture;
        if (const auto* image = dynamic_cast<const Image*>(&g); image && image->sprite())
            texture = image->sprite()->texture();
        // Group alpha scales alpha alone: a vertex alpha of 0.8 with a white tint under a combined
        // group alpha of 0.25 gives 0.2.
        auto color = [&](const UIVertex& v) {
            Color c = v.color * tint;
            c.a *= alpha;
            return c;
        };
        bool visible = false;
        // World vertices are not projected, so a mesh partly behind the camera stays whole for the
        // 3D pass.
        if (world_) {
            UiWorldDrawList::Mesh mesh;
            mesh.texture = std::move(texture);
            mesh.vertices.reserve(vertices.size());
            for (const UIVertex& v : vertices) {
                mesh.vertices.push_back({m.MultiplyPoint3x4(v.position), v.uv0, color(v)});
                visible = visible || mesh.vertices.back().color.a > 0.f;
            }
            if (visible)
                Emit(std::move(mesh));
            return;
        }
        UiDrawList::Mesh mesh;
        mesh.texture = std::move(texture);
        mesh.vertices.reserve(vertices.size());
        for (const UIVertex& v : vertices) {
            UiDrawList::Vertex out;
            // One vertex that cannot be projected drops the whole mesh; triangles are not cut at
            // the camera.
            if (!projector_.Project(m.MultiplyPoint3x4(v.position), out.position))
                return;
            out.uv = v.uv0;
            out.color = color(v);
            visible = visible || out.color.a > 0.f;
            mesh.vertices.push_back(out);
        }
        if (visible)
            Emit(std::move(mesh));
    }

    // Makes one run per layout segment, since size, boldness and colour can change from one to the
    // next.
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
                // base.a already holds the text, tint and group alphas, so the segment's alpha
                // multiplies it rather than c.a, which would count the tint twice. Segment alpha
                // 0.5 with base.a 0.5 gives 0.25.
                if (seg.hasColor) {
                    c = seg.color * tint;
                    c.a = seg.color.a * base.a;
                }
                if (c.a <= 0.f)
                    continue;
                const float x0 = line.x + seg.x;
                // Screen pixels per layout unit where the segment starts: the raster size either way.
                Vector2 origin, alongX, alongY;
                // The points one unit along the baseline and one unit above it show how transform
                // and camera stretch the text here. If one cannot be projected, the rest of the
                // text is skipped, for world lists too.
                if (!projector_.Project(m.MultiplyPoint3x4({x0, line.baseline, 0.f}), origin) ||
                    !projector_.Project(m.MultiplyPoint3x4({x0 + 1.f, line.baseline, 0.f}), alongX) ||
                    !projector_.Project(m.MultiplyPoint3x4({x0, line.baseline + 1.f, 0.f}), alongY))
                    return;
                const float pixelsPerUnit = (alongY - origin).Magnitude();
                if (!(pixelsPerUnit > 0.f) || !std::isfinite(pixelsPerUnit))
                    continue; // scaled to nothing
                const std::vector<PlacedGlyph> glyphs = PlaceGlyphs(*font, seg);
                // In layout units: the strike's middle sits 35% of the ascent above the baseline,
                // and at size 50 it is 3 units thick.
                const float lift = font->Ascent(seg.size) * 0.35f;
                const float thickness = seg.size * 0.06f;
                if (world_) {
                    UiWorldDrawList::Text run;
                    run.fontPath = font->path();
                    run.bold = seg.bold;
                    run.height = font->PixelHeightForSize(seg.size);
                    run.rasterHeight = run.height * pixelsPerUnit;
                    // MultiplyVector leaves out the translation but keeps rotation and scale, so
                    // these vectors need not have unit length.
                    run.right = m.MultiplyVector({1.f, 0.f, 0.f});
                    run.up = m.MultiplyVector({0.f, 1.f, 0.f});
                    run.color = c;
                    if (t.outlineWidth() > 0.f) {
                        run.outline = t.outlineWidth() * seg.size;
                        run.outlineColor = t.outlineColor();
                        // The outline fades with the text and its groups, but not with the alpha
                        // of a segment's own colour.
                        run.outlineColor.a *= base.a;
                    }
                    for (const PlacedGlyph& g : glyphs)
                        run.glyphs.push_back({g.code, m.MultiplyPoint3x4({x0 + g.x, line.baseline, 0.f})});
                    // Emitted before the glyphs, so it is drawn beneath them. The lower bound is
                    // one pixel turned into layout units: 0.1 at 10 pixels per unit.
                    if (seg.strikethrough)
                        StrikeWorld(m, {x0, line.baseline + lift}, seg.width,
                                    std::max(1.f / pixelsPerUnit, thickness), c);
                    if (!run.glyphs.empty())
                        Emit(std::move(run));
                    continue;
                }
                // One layout unit along the baseline as a frame vector. Glyphs and strike both
                // step along it, so turned text keeps a turned baseline; under perspective the
                // step measured at the segment's start serves its whole length.
                const Vector2 perUnit = alongX - origin;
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
                for (const PlacedGlyph& g : glyphs)
                    run.glyphs.push_back({g.code, origin + perUnit * g.x});
                if (seg.strikethrough)
                    Strike(origin, perUnit * seg.width, lift * pixelsPerUnit,
                           std::max(1.f, thickness * pixelsPerUnit), c);
                if (!run.glyphs.empty())
                    Emit(std::move(run));
            }
        }
    }

    // Arguments are in frame pixels, where y runs down, so lifting the line subtracts. The quad is
    // two triangles sharing the diagonal from a - d to b + d.
    void Strike(Vector2 origin, Vector2 along, float lift, float thickness, const Color& c) {
        const Vector2 a = origin - Vector2(0.f, lift), b = a + along;
        const Vector2 d{0.f, thickness * 0.5f};
        UiDrawList::Mesh mesh;
        for (const Vector2& p : {a - d, a + d, b + d, a - d, b + d, b - d})
            mesh.vertices.push_back({p, {}, c});
        Emit(std::move(mesh));
    }

    // The strike in the text's own plane: from `start` (layout units) along x by `width`.
    void StrikeWorld(const Matrix4x4& m, Vector2 start, float width, float thickness, const Color& c) {
        const float y0 = start.y - thickness * 0.5f, y1 = start.y + thickness * 0.5f;
        const Vector3 a = m.MultiplyPoint3x4({start.x, y0, 0.f}),
                      b = m.MultiplyPoint3x4({start.x + width, y0, 0.f});
        const Vector3 e = m.MultiplyPoint3x4({start.x + width, y1, 0.f}),
                      f = m.MultiplyPoint3x4({start.x, y1, 0.f});
        UiWorldDrawList::Mesh mesh;
        for (const Vector3& p : {a, f, e, a, e, b})
            mesh.vertices.push_back({p, {}, c});
        Emit(std::move(mesh));
    }

    // The constructor sets exactly one of these two. The lists are borrowed and must outlive the
    // walker.
    UiDrawList* out_ = nullptr;
    UiWorldDrawList* world_ = nullptr;
    Projector projector_;
};

// The camera a screen-space root canvas is placed by; false for world-space canvases, which the
// 3D pass draws.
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
        return false;
    }
    return false;
}

// A layer is a bit of the mask: layer 9 tests 1 << 9. The & 31 keeps the shift within 32 bits, so
// layer 40 would share bit 8.
bool Seen(const Camera& camera, const GameObject& go) {
    return (camera.cullingMask & (1 << (go.layer() & 31))) != 0;
}

} // namespace

void UiTreeWalker::Collect(UiDrawList& out, int width, int height) {
    out.width = width;
    out.height = height;
    out.commands.clear();
    // The starting clip, so pushed rectangles do not reach past the frame.
    const Rect frame{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
    const Vector2 screen = UiScreen::size();
    Projector overlay;
    // A 1000 unit screen in a 500 pixel frame gives 0.5. The lower bound of 1 avoids dividing by
    // zero.
    overlay.scaleX = static_cast<float>(width) / std::max(screen.x, 1.f);
    overlay.scaleY = static_cast<float>(height) / std::max(screen.y, 1.f);
    overlay.height = static_cast<float>(height);
    overlay.camScaleX = static_cast<float>(width) / static_cast<float>(std::max(Screen::width(), 1));
    overlay.camScaleY = static_cast<float>(height) / static_cast<float>(std::max(Screen::height(), 1));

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
        // Nested canvases are left out because the walk from their root reaches them; listing them
        // too would draw them twice.
        if (c->isActiveAndEnabled() && c->isRootCanvas() && CanvasCamera(*c, camera))
            roots.push_back({c, camera});
    }
    // `return overlayB` puts a camera canvas ahead of an overlay whatever their sorting orders.
    // Equal orders keep the order of canvases().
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

void UiTreeWalker::CollectWorld(std::vector<UiWorldDrawList>& out, const Camera& camera) {
    out.clear();
    // Clips and raster sizes in the camera's own target pixels.
    Projector p;
    p.camera = &camera;
    const Vector2 size = camera.targetTexture ? Vector2(static_cast<float>(camera.targetTexture->width()),
                                                        static_cast<float>(camera.targetTexture->height()))
                                              : Vector2(static_cast<float>(Screen::width()),
                                                        static_cast<float>(Screen::height()));
    p.height = size.y;
    const Rect frame{0.f, 0.f, size.x, size.y};
    // Starts the list of one root. The returned reference is good until the next emplace_back,
    // which may move the lists, so each caller uses it at once.
    auto begin = [&](Transform& root, int sortingOrder) -> UiWorldDrawList& {
        UiWorldDrawList& list = out.emplace_back();
        list.pivot = root.position();
        list.sortingOrder = sortingOrder;
        list.targetHeight = size.y;
        return list;
    };
    for (WorldText* label : FindObjectsByType<WorldText>()) {
        if (!label->isActiveAndEnabled() || label->canvas() != nullptr || !Seen(camera, label->gameObject()))
            continue;
        // Draw and not Visit: a label's children are not walked, and a canvas-less label among
        // them is found by the search itself.
        Walker(begin(label->transform(), 0), p).Draw(*label);
        if (out.back().commands.empty())
            out.pop_back();
    }
    if (UiSystem* ui = UiSystem::Current()) {
        for (Canvas* c : ui->canvases()) {
            if (!c->isActiveAndEnabled() || !c->isRootCanvas() || c->renderMode() != RenderMode::WorldSpace ||
                !Seen(camera, c->gameObject()))
                continue;
            // The layer was tested on the root alone; the walk draws descendants whatever their
            // layer.
            Walker(begin(c->transform(), c->sortingOrder), p).Visit(c->transform(), frame);
            // Roots that drew nothing leave no list behind, though one whose mask pushed a clip
            // keeps its list even if nothing in it is visible.
            if (out.back().commands.empty())
                out.pop_back();
        }
    }
}

} // namespace engine
