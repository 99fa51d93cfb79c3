#pragma once

#include "app/AppOptions.h"

namespace app {

// Boots the engine with the game's content and systems, loads the "Game" scene and runs frames.
// Returns the process exit code.
int RunGame(const AppOptions& options);

} // namespace app
