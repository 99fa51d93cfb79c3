#pragma once

namespace Karvex::Corevane {

// Optional SDK log lines, as bit flags.
enum class KXLogCategories : int {
    None = 0,
    // Resource-loading debug lines.
    CVResourceLoad = 1,
    // Backend request debug lines.
    CVRequests = 2,
    // Verbose logging of the mediation SDK.
    ApplovinMax = 4,
};

// True when `flags` holds `category`.
constexpr bool HasCategory(KXLogCategories flags, KXLogCategories category) {
    return (static_cast<int>(flags) & static_cast<int>(category)) != 0;
}

} // namespace Karvex::Corevane
