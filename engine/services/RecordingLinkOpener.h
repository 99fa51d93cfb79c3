#pragma once

#include "engine/services/LinkOpener.h"

#include <string>
#include <vector>

namespace engine {

// Test double: remembers the links it was asked to open, applying the same acceptance rule.
class RecordingLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override {
        if (!IsAllowed(url)) {
            refused_.push_back(url);
            return false;
        }
        opened_.push_back(url);
        return true;
    }
    // Links opened, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    // Links refused, in order.
    const std::vector<std::string>& refused() const { return refused_; }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

} // namespace engine
