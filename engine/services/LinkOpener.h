#pragma once

#include <string>

namespace engine {

// Opens web and store links with the system's handler.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens `url`; false when it was refused or could not be handed over.
    virtual bool Open(const std::string& url) = 0;
    // True for the links an opener accepts: absolute http, https and market addresses without
    // spaces or control characters.
    static bool IsAllowed(const std::string& url);
    // The lower-case scheme of `url` ("" without one).
    static std::string SchemeOf(const std::string& url);
};

} // namespace engine
