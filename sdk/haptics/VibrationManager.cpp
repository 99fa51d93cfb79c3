/*
 * Plays haptic effects through the platform's haptics service, holding each rate key to one
 * request per interval. The named effects go through Preset, which joins a prefix and the caller's
 * key, while CustomVibration uses the caller's key as it is. Both end in Request, which checks the
 * switches, then the stored time, and only then calls the service. SmartImpact sits on top and
 * picks one of three impact effects from a strength.
 */
#include "sdk/haptics/VibrationManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/services/PlatformServices.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

void VibrationManager::Awake() {
    if (KXManager* kx = kxManager())
        kx->vibrationManager = this;
}

// The switches are tested before the map is touched, so a call refused by them leaves no entry and
// cannot delay a later one.
template <class F> void VibrationManager::Request(const std::string& rateKey, float delta, F&& play) {
    KXManager* kx = KXManager::instance.Get();
    if (!kx || !kx->kxConfig || !kx->kxConfig->Vibration || !KXDataManager::GetVibration())
        return;
    // Unscaled time: a paused game (revive offer, ads) must not silence haptics for good.
    const float now = engine::Time::UnscaledTime();
    // A call at 5.0 with delta 0.1 stores 5.1; one at 5.05 is dropped without extending the wait,
    // and one at the stored time itself passes.
    if (auto it = _vibrations.find(rateKey); it != _vibrations.end() && now < it->second)
        return;
    // Written before the service lookup, so the interval starts even when there are no platform
    // services and nothing plays. Entries are overwritten but never erased, so the map grows with
    // the number of distinct keys.
    _vibrations[rateKey] = now + delta;
    if (engine::PlatformServices* services = engine::PlatformServices::Current())
        play(services->haptics());
}

void VibrationManager::Preset(engine::HapticPreset preset, const char* prefix, float delta,
                              const std::string& key) {
    // "LightImpact-" and "pad" give "LightImpact-pad", so one key has a separate timer for each
    // preset. Calls without a key share the bare prefix.
    Request(std::string(prefix) + key, delta, [preset](engine::HapticsService& h) { h.PlayPreset(preset); });
}

void VibrationManager::Selection(float d, const std::string& k) {
    Preset(engine::HapticPreset::Selection, "Selection-", d, k);
}
void VibrationManager::Success(float d, const std::string& k) {
    Preset(engine::HapticPreset::Success, "Success-", d, k);
}
void VibrationManager::Warning(float d, const std::string& k) {
    Preset(engine::HapticPreset::Warning, "Warning-", d, k);
}
void VibrationManager::Failure(float d, const std::string& k) {
    Preset(engine::HapticPreset::Failure, "Failure-", d, k);
}
void VibrationManager::LightImpact(float d, const std::string& k) {
    Preset(engine::HapticPreset::LightImpact, "LightImpact-", d, k);
}
void VibrationManager::MediumImpact(float d, const std::string& k) {
    Preset(engine::HapticPreset::MediumImpact, "MediumImpact-", d, k);
}
void VibrationManager::HeavyImpact(float d, const std::string& k) {
    Preset(engine::HapticPreset::HeavyImpact, "HeavyImpact-", d, k);
}
void VibrationManager::RigidImpact(float d, const std::string& k) {
    Preset(engine::HapticPreset::RigidImpact, "RigidImpact-", d, k);
}
void VibrationManager::SoftImpact(float d, const std::string& k) {
    Preset(engine::HapticPreset::SoftImpact, "SoftImpact-", d, k);
}

void VibrationManager::CustomVibration(float amplitude, float frequency, float duration, float delta,
                                       const std::string& key) {
    // No prefix is added, so all custom vibrations without a key share the "" entry.
    Request(key, delta, [=](engine::HapticsService& h) { h.PlayConstant(amplitude, frequency, duration); });
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    // Both comparisons are strict: exactly 0.66f is medium and exactly 0.33f is light. Each level
    // has its own prefix, so a heavy impact can follow a light one with the same key at once.
    if (impact > 0.66f)
        HeavyImpact(delta, key);
    else if (impact > 0.33f)
        MediumImpact(delta, key);
    else
        LightImpact(delta, key);
}

void VibrationManager::Register(engine::TypeRegistry& r) {
    r.Component<VibrationManager>("VibrationManager");
}

} // namespace Karvex::Corevane
