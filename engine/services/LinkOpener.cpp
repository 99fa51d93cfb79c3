/*
 * Judges a link by its text alone: first its characters, then its scheme against a fixed list,
 * then what follows the scheme.
 */
#include "engine/services/LinkOpener.h"

namespace engine {

bool LinkOpener::IsAllowed(const std::string& url) {
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return false;
    return url.size() > scheme.size() + 3 && url.compare(scheme.size(), 3, "://") == 0;
}

std::string LinkOpener::SchemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return scheme;
}

} // namespace engine
