#pragma once

#include "engine/services/AdvertisingIdService.h"
#include "engine/services/DeferredCalls.h"

#include <string>

namespace engine {

// A desktop has no advertising id: answers `id` ("" by default) one frame later. Tests set it.
class DesktopAdvertisingId final : public AdvertisingIdService {
public:
    std::string id;

    void RequestAdvertisingId(std::function<void(const std::string&)> done) override {
        ++requests_;
        deferred_.Post(0.0, [done = std::move(done), value = id] {
            if (done)
                done(value);
        });
    }
    void Tick(double now, int frame) override { deferred_.Run(now, frame); }
    // Number of requests received.
    int requests() const { return requests_; }

private:
    DeferredCalls deferred_;
    int requests_ = 0;
};

} // namespace engine
