#pragma once

#include "engine/core/Component.h"

namespace Karvex::Corevane {

// Holder for the manager's editor-side tools; carries nothing at run time.
class KXManagerEditor final : public engine::Component {};

} // namespace Karvex::Corevane
