/*
 * Turns the command line into an AppOptions value and holds the help text. ParseAppOptions walks
 * the arguments once, left to right, and stops at the first bad one with a message in `error`.
 * Options that take a value pull it from the next argument through a local lambda, and numbers
 * then go through ParseNumber for a range check. Paths are stored as given, without a look at the
 * disk. When an option is repeated, the last one wins.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <limits>

namespace app {

namespace {

// Accepts the text only if all of it is one decimal number within min and max. Empty text, "12x",
// " 5", "+5" and numbers too big for long long fail, and `out` then keeps its old value.
bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character that does not fit, so "12x" parses as 12;
    // comparing ptr with end is what rejects it.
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
        // Captures the loop index by reference: taking a value moves `i` on, so the loop does not
        // read that value as an option. The next argument is taken whatever it looks like, even if
        // it starts with dashes.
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
            // Parsing goes on after this, so a bad argument later in the line still makes the
            // whole call fail.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(text))
                return std::nullopt;
            // The minimum is 1 because 0 in options.frames already stands for "not given". The int
            // maximum keeps the cast below from losing digits.
            if (!ParseNumber(text, 1, std::numeric_limits<int>::max(), number)) {
                error = "--frames needs a whole number of frames above 0, got \"" + text + "\"";
                return std::nullopt;
            }
            options.frames = static_cast<int>(number);
        } else if (arg == "--seed") {
            if (!value(text))
                return std::nullopt;
            // long long holds the full unsigned range, so the largest seed passes the check and
            // one above it is refused instead of wrapping to 0.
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
        } else if (arg == "--input") {
            if (!value(options.inputFile))
                return std::nullopt;
        } else if (arg == "--record-input") {
            if (!value(options.recordInputFile))
                return std::nullopt;
        } else if (arg == "--log-file") {
            if (!value(options.logFile))
                return std::nullopt;
        } else if (arg == "--bake-navigation") {
            if (!value(options.bakeNavigationFile))
                return std::nullopt;
        } else {
            error = "unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    return options;
}

// The adjacent literals join into one string. The defaults in it are typed by hand: the 600 must
// follow kDefaultHeadlessFrames, and the seed's 1 must follow AppOptions.
std::string AppUsage() {
    return "usage: riot [options]\n"
           "  --headless         run without a window, on a virtual clock, with the autopilot\n"
           "  --frames N         run N frames, then quit (headless default: 600)\n"
           "  --seed N           seed of the random generator (default 1)\n"
           "  --data-dir DIR     folder of the saved data (default: the user's data folder)\n"
           "  --assets DIR       content folder (default: KX_ASSETS_DIR or ./assets)\n"
           "  --screenshot FILE  write the frame after the last one run as a PNG\n"
           "  --input FILE       replay the touches and keys of FILE through the input system\n"
           "  --record-input FILE  write the run's touches and keys to FILE when it ends\n"
           "  --log-file FILE    write the run's log to FILE as well as the console\n"
           "  --bake-navigation FILE  add the navigation tiles the run uses to FILE when it ends\n"
           "  --help             show this text\n"
           "\n"
           "Input files are JSON: {\"screen\": [W, H], \"events\": [...]} or the bare list of events, one\n"
           "object per event in frame order (frame 0 is the first):\n"
           "  {\"frame\": 30, \"type\": \"touchDown\", \"finger\": 0, \"position\": [624, 900]}\n"
           "  types touchDown, touchMove, touchUp (finger 0..31, position [x, y] in pixels from the\n"
           "  bottom-left of a W x H screen), touchCancel (finger), mouseDown, mouseUp (button 0..2,\n"
           "  position), mouseMove (position), keyDown, keyUp (key: \"Space\", \"A\", \"Escape\", ...), "
           "cancelAll.\n";
}

} // namespace app
