#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class TypeRegistry;

// Base of the controls: an interactable flag (also turned off by canvas groups) and a colour
// transition on a target graphic for the normal, pressed and disabled states.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Abstract: only the concrete kinds are made.
    ~Selectable() override = 0;
    // How the state shows.
    enum class Transition { None, ColorTint };
    // Tints per state.
    struct ColorBlock {
        Color normalColor = Color::White();                                  // idle
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.f};     // hovered
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.f};         // held down
        Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.f};        // focused
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f}; // not interactable
        float colorMultiplier = 1.f;                                         // scales every tint
        float fadeDuration = 0.1f; // kept for data; tints apply at once

        // Declares the serialised fields; the module's registration calls it.
        static void Register(TypeRegistry& registry);
    };

    void OnEnable() override { RefreshState(); }
    void OnDisable() override;

    // The own interactable flag.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // True when enabled, active, interactable and allowed by the canvas groups above.
    bool IsInteractable() const;
    // The graphic the transition tints (often the image on the same object).
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);
    // How the state shows.
    Transition transition = Transition::ColorTint;
    // The tints.
    ColorBlock colors;
    // True while a pointer holds it down.
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // Re-applies the tint for the current state.
    void RefreshState();

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
};

} // namespace engine
