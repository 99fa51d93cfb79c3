#pragma once

// The control headers below use these types in inline members.
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Turns the toggle on the same object into one whose graphic shows the "off" state: the graphic
// is hidden (alpha 0) while on and shown (alpha 1) while off. The engine's Toggle is final, so
// this sits beside it rather than deriving from it.
class KXInvertedToggle final : public engine::Script {
public:
    KXInvertedToggle() = default;

    // The toggle it inverts (the one on its object).
    engine::Toggle* toggle() const { return _toggle.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    // Applies the inverted alpha for `isOn`.
    void Invert(bool isOn);

    bool _hasStarted = false;
    engine::Ref<engine::Toggle> _toggle;
    engine::HandlerId _listener = 0;
};

} // namespace Karvex::Corevane
