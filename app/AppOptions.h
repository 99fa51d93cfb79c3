#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the game executable was asked to do on its command line.
struct AppOptions {
    // Run without a window, on the virtual clock.
    bool headless = false;
    // Frames to run before quitting; 0 runs until the window closes (headless: a default count).
    int frames = 0;
    // Seed of the engine's random generator.
    unsigned seed = 1;
    // Folder of the preferences store; empty uses the user's data folder.
    std::string dataDir;
    // Content folder; empty uses KX_ASSETS_DIR or the assets/ folder beside the executable's tree.
    std::string assetsDir;
    // PNG written from the frame after the last one run.
    std::string screenshot;
    // Input file replayed through the input system (engine/input/InputRecording.h has the format).
    std::string inputFile;
    // File the run's input events are recorded to, in the same format, when the run ends.
    std::string recordInputFile;
    // File that receives every log line as well as the console.
    std::string logFile;
    // File the navigation tiles the run builds or takes from the content are added to when it ends.
    std::string bakeNavigationFile;
    // Print the usage and stop.
    bool help = false;
};

// Frames a headless run lasts when --frames is not given.
inline constexpr int kDefaultHeadlessFrames = 600;

// Parses argv; on a bad argument returns nothing and sets `error` to a line naming it.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);

// The --help text.
std::string AppUsage();

} // namespace app
