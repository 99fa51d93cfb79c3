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
    d = std::fmod(d, 2.f * kPi);
    if (d < 0.f)
        d += 2.f * kPi;
    return d;
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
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
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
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
    for (const Vector2& k : corners) {
        const Vector2 d = k - centre;
        if (d.SqrMagnitude() < 1e-8f)
            continue;
        const float off = SweepOffset(start, std::atan2(d.y, d.x), fillClockwise_);
        if (off > 1e-6f && off < amount - 1e-6f)
            boundary.push_back({off, k});
    }
    boundary.push_back({amount, ExitPoint(r, centre, Dir(end))});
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

void Image::Register(TypeRegistry& r) {
    r.Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
}

} // namespace engine
