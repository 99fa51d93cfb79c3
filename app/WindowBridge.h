#pragma once

namespace engine {
class Engine;
class Window;
} // namespace engine

namespace app {

// Connects an open window to input and UI: every SDL event it pumps goes to the input system, and
// its drawable size (pixels) and window size (SDL units) reach the input and UI screens now and
// after every resize.
void ConnectWindow(engine::Engine& engine, engine::Window& window);

} // namespace app
