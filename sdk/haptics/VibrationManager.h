#pragma once

#include "engine/services/HapticPreset.h"
#include "sdk/core/BaseManager.h"

#include <map>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Plays haptic presets and constant vibrations, at most one per interval and rate key, when the
// configuration and the player's switch allow haptics.
class VibrationManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -15;

    void Selection(float delta = 0.03f, const std::string& key = "");
    void Success(float delta = 0.03f, const std::string& key = "");
    void Warning(float delta = 0.03f, const std::string& key = "");
    void Failure(float delta = 0.03f, const std::string& key = "");
    void LightImpact(float delta = 0.03f, const std::string& key = "");
    void MediumImpact(float delta = 0.03f, const std::string& key = "");
    void HeavyImpact(float delta = 0.03f, const std::string& key = "");
    void RigidImpact(float delta = 0.03f, const std::string& key = "");
    void SoftImpact(float delta = 0.03f, const std::string& key = "");
    // A constant vibration under the rate key `key` itself.
    void CustomVibration(float amplitude, float frequency, float duration, float delta = 0.03f,
                         const std::string& key = "");
    // Heavy above 0.66, medium above 0.33, else light.
    void SmartImpact(float impact, float delta = 0.03f, const std::string& key = "");

    // True when a rate entry exists for `rateKey`.
    bool HasRateEntry(const std::string& rateKey) const { return _vibrations.count(rateKey) != 0; }

    void Awake() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    // The request algorithm; `play` runs when it passes.
    template <class F> void Request(const std::string& rateKey, float delta, F&& play);
    void Preset(engine::HapticPreset preset, const char* prefix, float delta, const std::string& key);

    // Unscaled time before which each rate key may not play again.
    std::map<std::string, float> _vibrations;
};

} // namespace Karvex::Corevane
