#pragma once

#include "engine/services/LinkOpener.h"

#include <string>
#include <vector>

namespace engine {

// Opens links with xdg-open, started directly with an argument vector (never through a shell,
// so no character of the link is interpreted). A market link has no handler on a desktop and
// opens as its store web page.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override;
    // The argument vector Open starts for `url` (empty when refused).
    static std::vector<std::string> CommandFor(const std::string& url);
};

} // namespace engine
