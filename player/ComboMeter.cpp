#include "player/ComboMeter.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void ComboMeter::Reset() {}

void ComboMeter::FillMeter(Causes /*cause*/, float /*value*/) {}

void ComboMeter::Register(engine::TypeRegistry& r) {
    r.Component<ComboMeter>("ComboMeter");
}

} // namespace Karvex
