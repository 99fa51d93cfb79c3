#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIVertex.h"

#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class TypeRegistry;
class UiCamera;
class VertexHelper;

// Something drawn on a canvas: a colour, a mesh built from its rectangle (reshaped by the mesh
// modifiers on its object) and whether pointer raycasts can hit it. The renderer walks the canvas
// tree in sibling order and draws each graphic's mesh().
class Graphic : public Behaviour {
public:
    // Abstract: only the concrete kinds are made.
    ~Graphic() override = 0;
    void OnEnable() override { SetVerticesDirty(); }

    // The tint (alpha included).
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    // Sets only the alpha of the tint.
    void SetAlpha(float a);
    // Whether pointer raycasts can hit this graphic.
    bool raycastTarget = true;

    // The canvas this graphic draws on (nearest above), or nullptr.
    Canvas* canvas() const;
    // The RectTransform of the object (nullptr when missing).
    RectTransform* rectTransform() const;
    // Colour with the transition tint and the canvas groups' alpha applied: what is drawn.
    Color drawColor() const;
    // A tint that controls apply on top of the colour (button states, toggle marks); not serialised.
    const Color& transitionTint() const { return tint_; }
    void SetTransitionTint(const Color& c) { tint_ = c; }

    // Asks for the mesh to be rebuilt before it is next read.
    void SetVerticesDirty() { verticesDirty_ = true; }
    // True while a rebuild is pending.
    bool verticesDirty() const { return verticesDirty_; }
    // The mesh as a triangle list in local space, rebuilt when dirty or when the rect changed.
    const std::vector<UIVertex>& mesh() const;
    // Extra hit test after the rectangle test (e.g. shape); true by default.
    virtual bool Raycast(Vector2 screenPoint, const UiCamera* camera) const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    Graphic() = default;
    // Fills `vh` with this graphic's mesh; the default is one quad over the rectangle.
    virtual void PopulateMesh(VertexHelper& vh) const;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    mutable bool verticesDirty_ = true;
    mutable Rect lastRect_;
    mutable std::vector<UIVertex> mesh_;
};

} // namespace engine
