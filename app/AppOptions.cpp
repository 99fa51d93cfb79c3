#include "app/AppOptions.h"

#include <charconv>
#include <limits>

namespace app {

namespace {

bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max)
        return false;
    out = value;
    return true;
}

} // namespace

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        long long number = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, 1, std::numeric_limits<int>::max(), number)) {
                error = "--frames needs a whole number of frames above 0, got \"" + text + "\"";
                return std::nullopt;
            }
            options.frames = static_cast<int>(number);
        } else if (arg == "--seed") {
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, 0, std::numeric_limits<unsigned>::max(), number)) {
                error = "--seed needs a whole number from 0 to 4294967295, got \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = static_cast<unsigned>(number);
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir))
                return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(options.assetsDir))
                return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot))
                return std::nullopt;
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    return options;
}

std::string AppUsage() {
    return "usage: riot [options]\n"
           "  --headless         run without a window, on a virtual clock, with the autopilot\n"
           "  --frames N         run N frames, then quit (headless default: 600)\n"
           "  --seed N           seed of the random generator (default 1)\n"
           "  --data-dir DIR     folder of the saved data (default: the user's data folder)\n"
           "  --assets DIR       content folder (default: KX_ASSETS_DIR or ./assets)\n"
           "  --screenshot FILE  write the frame after the last one run as a PNG\n"
           "  --help             show this text\n";
}

} // namespace app
