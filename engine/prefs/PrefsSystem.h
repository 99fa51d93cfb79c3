#pragma once

#include "engine/core/EngineSystem.h"

#include <memory>

namespace engine {

class PreferencesStore;

// Plugs a PreferencesStore into the frame loop: flushes every few seconds of real time, when the
// application goes to the background, and at shutdown (after the quit callbacks); writes made
// later still (while objects are destroyed) are flushed when the system dies with the engine.
class PrefsSystem final : public EngineSystem {
public:
    // Takes over `store`.
    explicit PrefsSystem(std::unique_ptr<PreferencesStore> store);
    ~PrefsSystem() override;
    PrefsSystem(const PrefsSystem&) = delete;
    PrefsSystem& operator=(const PrefsSystem&) = delete;

    // The store Prefs acts on.
    PreferencesStore& store() { return *store_; }
    // Auto-save on real time.
    void EndFrame() override;
    // Flushes on going to the background, after the pause callbacks wrote their values.
    void ApplicationPause(bool paused) override;
    // Flushes what the quit callbacks wrote.
    void Shutdown() override;

private:
    std::unique_ptr<PreferencesStore> store_;
};

} // namespace engine
