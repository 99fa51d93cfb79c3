/*
 * Builds the mesh of a sprite image. PopulateMesh takes the area from DrawingRect and the sprite's
 * share of its texture, then hands tiled and bordered sliced images to PopulateNineSlice, or emits
 * one quad, a cut quad or a fan of triangles. In fills, positions map linearly to texture
 * coordinates over the whole area, so a partial fill uncovers the picture in place instead of
 * squeezing it. Setters store a value and mark the vertices dirty for the next mesh() call.
 */
#include "engine/ui/Image.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Vector2 Dir(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// Where a ray from `c` (inside or on the edge of `r`) along `d` leaves the rectangle.
Vector2 ExitPoint(const Rect& r, Vector2 c, Vector2 d) {
    float t = 1e30f;
    // Near-zero components are skipped because cos and sin rarely give exact zeros: from a centre
    // on the bottom edge, the direction at pi has a y of about -8.7e-8, and dividing by it would
    // give t = 0 and stop the ray at the centre.
    if (d.x > 1e-6f)
        t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f)
        t = 0.f;
    return c + d * t;
}

// Angle swept from `start` to `a` in the fill's turning direction, in [0, 2 pi).
float SweepOffset(float start, float a, bool clockwise) {
    float d = clockwise ? start - a : a - start;
    // fmod keeps the sign of its input, so a negative result needs one full turn added: clockwise
    // from 0 to pi / 2 is -pi / 2, hence 3 pi / 2.
    d = std::fmod(d, 2.f * kPi);
    if (d < 0.f)
        d += 2.f * kPi;
    return d;
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    // Goes up on every call, even for the same sprite; a new sprite may change the preferred size
    // too.
    ++spriteVersion_;
    SetVerticesDirty();
}

void Image::SetType(Type t) {
    type_ = t;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    // Stored without a range check: the radial fills clamp it to 0..3, and the straight ones only
    // test for Right or Top.
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping before the comparison lets 1.5 on a full image count as no change.
    const float a = Mathf::Clamp01(amount);
    if (a == fillAmount_)
        return;
    fillAmount_ = a;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

float Image::preferredWidth() const {
    return sprite_ ? sprite_->width() : 0.f;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->height() : 0.f;
}

Rect Image::DrawingRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect_ || !sprite_ || sprite_->height() <= 0.f || r.height == 0.f)
        return r;
    const float spriteAspect = sprite_->width() / sprite_->height();
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    // A sprite wider in proportion keeps the full width and loses height: 200 by 100 in a 100 by
    // 100 rect becomes 50 high, and a pivot of 0.5 shifts y by 25.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(VertexHelper& vh) const {
    const Rect r = DrawingRect();
    Rect uv{0.f, 0.f, 1.f, 1.f};
    if (sprite_ && sprite_->texture() && sprite_->texture()->width() > 0 &&
        sprite_->texture()->height() > 0) {
        const float tw = static_cast<float>(sprite_->texture()->width());
        const float th = static_cast<float>(sprite_->texture()->height());
        const Rect s = sprite_->rect();
        // Pixels become texture fractions: a 64 by 32 sprite at (128, 0) in a 256 by 256 texture
        // gives {0.5, 0, 0.25, 0.125}.
        uv = {s.x / tw, s.y / th, s.width / tw, s.height / th};
    }
    const Color c = color();
    auto vertexAt = [&](Vector2 p) {
        UIVertex v;
        v.position = {p.x, p.y, 0.f};
        v.color = c;
        const float u = r.width != 0.f ? (p.x - r.x) / r.width : 0.f;
        const float w = r.height != 0.f ? (p.y - r.y) / r.height : 0.f;
        v.uv0 = {uv.x + u * uv.width, uv.y + w * uv.height};
        return v;
    };
    auto addQuad = [&](const Rect& q) {
        vh.AddUIVertexQuad({vertexAt({q.xMin(), q.yMin()}), vertexAt({q.xMin(), q.yMax()}),
                            vertexAt({q.xMax(), q.yMax()}), vertexAt({q.xMax(), q.yMin()})});
    };

    // Slicing without a border would only give one stretched quad, so it takes the plain path;
    // tiling goes on, since a borderless sprite repeats as a whole.
    const bool bordered = sprite_ && sprite_->border().SqrMagnitude() > 0.f;
    if ((type_ == Type::Sliced && bordered) || type_ == Type::Tiled) {
        PopulateNineSlice(vh, r, uv, c);
        return;
    }
    if (type_ != Type::Filled || fillAmount_ >= 1.f) {
        addQuad(r);
        return;
    }
    if (fillAmount_ <= 0.f)
        return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect q = r;
        if (fillMethod_ == FillMethod::Horizontal) {
            q.width = r.width * fillAmount_;
            if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right))
                q.x = r.xMax() - q.width;
        } else {
            q.height = r.height * fillAmount_;
            if (fillOrigin_ == static_cast<int>(OriginVertical::Top))
                q.y = r.yMax() - q.height;
        }
        addQuad(q);
        return;
    }

    // Radial fills: a fan from the centre over the part of the rectangle the sweep covers.
    Vector2 centre = r.center();
    float start = 0.f;
    float sweep = 2.f * kPi;
    const float turn = fillClockwise_ ? 1.f : -1.f; // rotates the start so the sweep heads inward
    if (fillMethod_ == FillMethod::Radial360) {
        static const float starts[4] = {-kPi / 2.f, 0.f, kPi / 2.f, kPi};
        start = starts[std::clamp(fillOrigin_, 0, 3)];
    } else if (fillMethod_ == FillMethod::Radial180) {
        sweep = kPi;
        const int o = std::clamp(fillOrigin_, 0, 3);
        const Vector2 centres[4] = {{r.center().x, r.yMin()},
                                    {r.xMin(), r.center().y},
                                    {r.center().x, r.yMax()},
                                    {r.xMax(), r.center().y}};
        const float inward[4] = {kPi / 2.f, 0.f, -kPi / 2.f, kPi};
        centre = centres[o];
        // Turning back half the sweep puts the start on the edge itself: origin 0 clockwise starts
        // at pi / 2 + pi / 2 = pi and sweeps over the inside down to 0.
        start = inward[o] + turn * kPi / 2.f;
    } else {
        sweep = kPi / 2.f;
        const int o = std::clamp(fillOrigin_, 0, 3);
        const Vector2 corners[4] = {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        const float inward[4] = {kPi / 4.f, -kPi / 4.f, -3.f * kPi / 4.f, 3.f * kPi / 4.f};
        centre = corners[o];
        start = inward[o] + turn * kPi / 4.f;
    }
    const float amount = sweep * fillAmount_;
    const float end = fillClockwise_ ? start - amount : start + amount;

    struct Point {
        float offset;
        Vector2 p;
    };
    std::vector<Point> boundary;
    boundary.push_back({0.f, ExitPoint(r, centre, Dir(start))});
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // Corners inside the sweep keep the outline rectangular. For Radial360 from origin 0,
    // clockwise at 0.5 in a square, the two left corners have offsets pi / 4 and 3 pi / 4 and are
    // kept, so four boundary points make three triangles.
    for (const Vector2& k : corners) {
        const Vector2 d = k - centre;
        // A corner that is the centre itself has no direction to measure.
        if (d.SqrMagnitude() < 1e-8f)
            continue;
        const float off = SweepOffset(start, std::atan2(d.y, d.x), fillClockwise_);
        // Corners at either end are left out: the exit points already cover them, and a repeat
        // would add an empty triangle.
        if (off > 1e-6f && off < amount - 1e-6f)
            boundary.push_back({off, k});
    }
    boundary.push_back({amount, ExitPoint(r, centre, Dir(end))});
    // The corners were visited in a fixed order, but the fan needs them in sweep order.
    std::sort(boundary.begin(), boundary.end(),
              [](const Point& a, const Point& b) { return a.offset < b.offset; });
    const int centreIndex = vh.currentVertCount();
    vh.AddVert(vertexAt(centre));
    for (const Point& p : boundary)
        vh.AddVert(vertexAt(p.p));
    for (size_t i = 0; i + 1 < boundary.size(); ++i) {
        const int a = centreIndex + 1 + static_cast<int>(i);
        // Keep one winding whichever way the fill turns.
        if (fillClockwise_)
            vh.AddTriangle(centreIndex, a, a + 1);
        else
            vh.AddTriangle(centreIndex, a + 1, a);
    }
}

// In building the mesh, only PopulateNineSlice looks at this flag.
void Image::SetFillCenter(bool fill) {
    fillCenter_ = fill;
    SetVerticesDirty();
}

// Sliced: corners unscaled, edges stretched along one axis, the centre stretched both ways.
// Tiled: the centre and the edges repeat at the sprite's own size; without a border the whole
// sprite repeats. Borders larger than the rectangle shrink in proportion.
void Image::PopulateNineSlice(VertexHelper& vh, const Rect& r, const Rect& uv, const Color& c) const {
    Vector4 b = sprite_ ? sprite_->border() : Vector4();
    // Sprite pixels are UI units at 100 pixels per unit.
    const float toUnits = sprite_ ? 100.f / sprite_->pixelsPerUnit() : 1.f;
    b = b * toUnits;
    // Borders of 20 and 40 in a width of 30 scale by 0.5 to 10 and 20, leaving the centre no
    // width.
    if (b.x + b.z > r.width && b.x + b.z > 0.f) {
        const float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0.f) {
        const float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    const float sw = sprite_ ? sprite_->width() : 1.f, sh = sprite_ ? sprite_->height() : 1.f;
    // Texture lines need the border in sprite pixels, since b has been converted to units and
    // perhaps shrunk.
    const Vector4 pb = sprite_ ? sprite_->border() : Vector4();
    // Positions and texture coordinates of the grid lines.
    const float px[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float py[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    const float ux[4] = {uv.xMin(), uv.xMin() + uv.width * pb.x / sw, uv.xMax() - uv.width * pb.z / sw,
                         uv.xMax()};
    const float uy[4] = {uv.yMin(), uv.yMin() + uv.height * pb.y / sh, uv.yMax() - uv.height * pb.w / sh,
                         uv.yMax()};
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        if (x1 - x0 <= 1e-5f || y1 - y0 <= 1e-5f)
            return;
        auto vert = [&](float x, float y, float u, float v) {
            UIVertex out;
            out.position = {x, y, 0.f};
            out.color = c;
            out.uv0 = {u, v};
            return out;
        };
        vh.AddUIVertexQuad(
            {vert(x0, y0, u0, v0), vert(x0, y1, u0, v1), vert(x1, y1, u1, v1), vert(x1, y0, u1, v0)});
    };
    // One cell of the grid; tiled cells repeat at the size of their part of the sprite.
    auto cell = [&](int i, int j) {
        if (i == 1 && j == 1 && !fillCenter_)
            return;
        const float x0 = px[i], x1 = px[i + 1], y0 = py[j], y1 = py[j + 1];
        // Turns the cell's share of the texture back into sprite pixels and then units: the middle
        // half of a 64 pixel sprite at 100 pixels per unit tiles every 32 units.
        const float tileW = (ux[i + 1] - ux[i]) / std::max(uv.width, 1e-6f) * sw * toUnits;
        const float tileH = (uy[j + 1] - uy[j]) / std::max(uv.height, 1e-6f) * sh * toUnits;
        // Only the middle column or row repeats, and the minimum size keeps a zero step from
        // looping without end. Without repetition the step is the whole cell, so the loop runs
        // once.
        const bool repeatX = type_ == Type::Tiled && i == 1 && tileW > 1e-3f;
        const bool repeatY = type_ == Type::Tiled && j == 1 && tileH > 1e-3f;
        for (float x = x0; x < x1 - 1e-5f; x += repeatX ? tileW : (x1 - x0)) {
            const float xe = repeatX ? std::min(x + tileW, x1) : x1;
            // The last tile is cut, texture included: a cell of 70 with tiles of 32 ends with 6
            // units showing 6 / 32 of the range.
            const float ue = repeatX ? ux[i] + (ux[i + 1] - ux[i]) * (xe - x) / tileW : ux[i + 1];
            for (float y = y0; y < y1 - 1e-5f; y += repeatY ? tileH : (y1 - y0)) {
                const float ye = repeatY ? std::min(y + tileH, y1) : y1;
                const float ve = repeatY ? uy[j] + (uy[j + 1] - uy[j]) * (ye - y) / tileH : uy[j + 1];
                quad(x, y, xe, ye, ux[i], uy[j], ue, ve);
            }
        }
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            cell(i, j);
}

// The member pointers bypass the setters, so a fillAmount written through them is not clamped; for
// filled images PopulateMesh treats 1 and above as full, 0 and below as empty.
void Image::Register(TypeRegistry& r) {
    r.Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_)
        .Field("fillCenter", &Image::fillCenter_);
}

} // namespace engine
