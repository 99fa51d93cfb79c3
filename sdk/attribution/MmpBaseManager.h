#pragma once

#include "sdk/core/BaseManager.h"

#include <string>

namespace Karvex::Corevane {

// Base of the attribution services MmpManager fans out to; every operation is empty here.
class MmpBaseManager : public BaseManager {
public:
    // Starts the service (called once the mediation SDK is ready).
    virtual void Init() {}
    // Sends a named event.
    virtual void SendEvent(const std::string& /*eventName*/) {}
    // Opts in or out of tracking.
    virtual void SetConsent(bool /*consent*/) {}

protected:
    MmpBaseManager() = default;
};

} // namespace Karvex::Corevane
