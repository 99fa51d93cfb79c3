/*
 * Hands the given registry to KXManagerEditor, the one type registered from here.
 */
#include "sdk/tooling/ToolingTypes.h"

#include "engine/assets/Reflection.h"
#include "sdk/tooling/KXManagerEditor.h"

namespace Karvex::Corevane {

void RegisterToolingTypes(engine::TypeRegistry& registry) {
    KXManagerEditor::Register(registry);
}

} // namespace Karvex::Corevane
