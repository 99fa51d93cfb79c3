#pragma once

#include "engine/services/HapticRecord.h"
#include "engine/services/HapticsService.h"

#include <vector>

namespace engine {

// Haptics on a desktop: no motor, so every request is logged ("[Haptics] ...") and recorded, so
// a user or a test can see what the phone would have played.
class DesktopHapticsService final : public HapticsService {
public:
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;

    // Everything played so far, oldest first.
    const std::vector<HapticRecord>& played() const { return played_; }
    // Turns the log lines off (the records are kept).
    void SetLogging(bool enabled) { logging_ = enabled; }

private:
    std::vector<HapticRecord> played_;
    bool logging_ = true;
};

} // namespace engine
