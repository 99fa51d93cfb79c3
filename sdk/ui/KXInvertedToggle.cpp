/*
 * Keeps a toggle's graphic opposite to its state. Awake finds the toggle and listens for changes;
 * OnEnable, Start and LateUpdate reapply the look from the current state. All of them end in
 * Invert, which changes the graphic's tint.
 */
#include "sdk/ui/KXInvertedToggle.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace Karvex::Corevane {

void KXInvertedToggle::Awake() {
    _toggle = GetComponent<engine::Toggle>();
    engine::Toggle* t = _toggle.Get();
    // Without a toggle the reference stays empty, and the later callbacks do nothing.
    if (!t) {
        engine::Log::Error("[Corevane] KXInvertedToggle on '" + gameObject().name() + "' has no Toggle",
                           this);
        return;
    }
    _listener = t->onValueChanged.AddListener([this](bool on) { Invert(on); });
}

void KXInvertedToggle::OnEnable() {
    if (engine::Toggle* t = _toggle.Get())
        Invert(t->isOn());
}

void KXInvertedToggle::Start() {
    _hasStarted = true;
    if (engine::Toggle* t = _toggle.Get())
        Invert(t->isOn());
}

// The toggle repaints its graphic the normal way when enabled or set without notify; put the
// inverted look back before the frame is drawn.
void KXInvertedToggle::LateUpdate() {
    if (engine::Toggle* t = _toggle.Get())
        Invert(t->isOn());
}

// The listener captures this object, so it must not outlive it on the toggle.
void KXInvertedToggle::OnDestroy() {
    if (engine::Toggle* t = _toggle.Get())
        t->onValueChanged.RemoveListener(_listener);
}

void KXInvertedToggle::Invert(bool isOn) {
    engine::Toggle* t = _toggle.Get();
    engine::Graphic* g = t ? t->graphic() : nullptr;
    if (!g)
        return;
    // Starts from the current tint so that just the alpha changes and the colour is kept.
    engine::Color tint = g->transitionTint();
    tint.a = isOn ? 0.f : 1.f;
    g->SetTransitionTint(tint);
}

void KXInvertedToggle::Register(engine::TypeRegistry& r) {
    r.Component<KXInvertedToggle>("KXInvertedToggle");
}

} // namespace Karvex::Corevane
