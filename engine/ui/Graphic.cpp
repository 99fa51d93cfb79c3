/*
 * Holds the colour of a drawn element and builds its mesh lazily. Setters only mark the vertices
 * dirty; mesh() does the work when read, letting PopulateMesh fill a VertexHelper and each active
 * MeshModifier reshape it, then caching the triangles with the rect they were built for. Vertices
 * carry the plain colour, while drawColor() adds the tint and group alpha at call time, so neither
 * of those needs a rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

// A pure virtual destructor still needs this body, because derived destructors call it.
Graphic::~Graphic() = default;

// An equal colour returns early, so setting the same value every frame costs no rebuild.
void Graphic::SetColor(const Color& c) {
    if (c == color_)
        return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetAlpha(float a) {
    SetColor(color_.WithAlpha(a));
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::drawColor() const {
    Color c = color_ * tint_;
    c.a *= CanvasGroup::CombinedAlpha(gameObject());
    return c;
}

const std::vector<UIVertex>& Graphic::mesh() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    if (!verticesDirty_ && r == lastRect_)
        return mesh_;
    VertexHelper vh;
    PopulateMesh(vh);
    for (MeshModifier* m : GetComponents<MeshModifier>())
        if (m->isActiveAndEnabled())
            m->ModifyMesh(vh);
    vh.GetUIVertexStream(mesh_);
    lastRect_ = r;
    verticesDirty_ = false;
    return mesh_;
}

bool Graphic::Raycast(Vector2, const UiCamera*) const {
    return true;
}

void Graphic::PopulateMesh(VertexHelper& vh) const {
    const RectTransform* rt = rectTransform();
    if (!rt)
        return;
    const Rect r = rt->rect();
    std::array<UIVertex, 4> q;
    const Vector3 pos[4] = {{r.xMin(), r.yMin(), 0.f},
                            {r.xMin(), r.yMax(), 0.f},
                            {r.xMax(), r.yMax(), 0.f},
                            {r.xMax(), r.yMin(), 0.f}};
    const Vector2 uv[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        q[i].position = pos[i];
        q[i].uv0 = uv[i];
        q[i].color = color_;
    }
    vh.AddUIVertexQuad(q);
}

void Graphic::Register(TypeRegistry& r) {
    r.Component<Graphic>("Graphic")
        .Field("color", &Graphic::color_)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace engine
