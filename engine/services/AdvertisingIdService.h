#pragma once

#include <functional>
#include <string>

namespace engine {

// The system's advertising identifier, asked for asynchronously.
class AdvertisingIdService {
public:
    virtual ~AdvertisingIdService() = default;
    // Asks for the id; `done` runs later on the main thread with it ("" when there is none).
    virtual void RequestAdvertisingId(std::function<void(const std::string&)> done) = 0;
    // Runs the answers that are due (the services hub calls it every frame).
    virtual void Tick(double now, int frame) = 0;
};

} // namespace engine
