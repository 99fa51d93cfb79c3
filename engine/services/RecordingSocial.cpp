/*
 * Queues the outcome of Init for a later Tick, and keeps onHide so that SimulateHide can call it
 * directly, without the queue.
 */
#include "engine/services/RecordingSocial.h"

namespace engine {

void RecordingSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) {
    ++initCalls_;
    onHide_ = std::move(onHide);
    const bool succeeds = initSucceeds;
    deferred_.Post(0.0, [this, succeeds, done = std::move(onInitComplete)] {
        initialized_ = succeeds;
        log.Write(std::string("social init ") + (succeeds ? "ok" : "failed"));
        // Called after a failure too and without a result, so the receiver must ask
        // IsInitialized(), which is already up to date here.
        if (done)
            done();
    });
}

void RecordingSocial::ActivateApp() {
    ++activations_;
    log.Write("social app activation");
}

void RecordingSocial::SimulateHide(bool isGameShown) {
    if (onHide_)
        onHide_(isGameShown);
}

} // namespace engine
