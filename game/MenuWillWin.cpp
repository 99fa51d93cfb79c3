/*
 * Registers the screen's one serialised field, the slider, and leaves all other behaviour to
 * AMenu.
 */
#include "game/MenuWillWin.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Karvex {

void MenuWillWin::Register(engine::TypeRegistry& r) {
    r.Component<MenuWillWin>("MenuWillWin").Field("fillPower", &MenuWillWin::fillPower);
}

} // namespace Karvex
