/*
 * Registers the editor component with the engine's type registry under its class name.
 */
#include "sdk/tooling/KXManagerEditor.h"

#include "engine/assets/Reflection.h"

namespace Karvex::Corevane {

void KXManagerEditor::Register(engine::TypeRegistry& r) {
    r.Component<KXManagerEditor>("KXManagerEditor");
}

} // namespace Karvex::Corevane
