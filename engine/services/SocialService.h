#pragma once

#include <functional>

namespace engine {

// The social-network SDK: initialisation and the app-activation event.
class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the SDK; `onInitComplete` runs later on the main thread, `onHide` whenever the SDK's
    // own screens hide (false) or show again (true) the game.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) = 0;
    // Sends the app-activation event.
    virtual void ActivateApp() = 0;
    // Runs the answers that are due (the services hub calls it every frame).
    virtual void Tick(double now, int frame) = 0;
};

} // namespace engine
