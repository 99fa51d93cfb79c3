/*
 * Parses the arguments and runs the game, whose result becomes the exit code; bad arguments return
 * 2 with the message and usage on stderr, while help returns 0.
 */
#include "app/AppOptions.h"
#include "app/GameRunner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseAppOptions(args, error);
    if (!options) {
        std::cerr << "riot: " << error << "\n" << app::AppUsage();
        return 2;
    }
    if (options->help) {
        std::cout << app::AppUsage();
        return 0;
    }
    return app::RunGame(*options);
}
