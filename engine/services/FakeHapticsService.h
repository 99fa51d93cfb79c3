#pragma once

#include "engine/services/HapticRecord.h"
#include "engine/services/HapticsService.h"

#include <functional>
#include <vector>

namespace engine {

// Scriptable test double: records every request and runs an optional hook on each (a test can
// throw from it to play a failing platform library).
class FakeHapticsService final : public HapticsService {
public:
    void PlayPreset(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;

    // Requests received, oldest first.
    const std::vector<HapticRecord>& played() const { return played_; }
    // Number of presets of `preset` received.
    int CountOf(HapticPreset preset) const;
    // Forgets the records.
    void Clear() { played_.clear(); }
    // Called after each request is recorded.
    std::function<void(const HapticRecord&)> onPlay;

private:
    void Record(HapticRecord record);
    std::vector<HapticRecord> played_;
};

} // namespace engine
