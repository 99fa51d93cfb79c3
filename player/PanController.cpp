#include "player/PanController.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void PanController::Reset() {}

void PanController::Register(engine::TypeRegistry& r) {
    r.Component<PanController>("PanController");
}

} // namespace Karvex
