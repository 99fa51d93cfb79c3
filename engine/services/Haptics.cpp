/*
 * Keeps haptic requests in memory and sets up the hub that hands out the platform services. Both
 * haptics classes turn a call into a HapticRecord stamped with the current time and append it to
 * played_; the desktop one can also log it, while the fake one passes it to a callback and can
 * count presets. The hub is an engine system created on first request, starting with desktop
 * haptics until SetHaptics swaps them.
 */
#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/DesktopHapticsService.h"
#include "engine/services/FakeHapticsService.h"
#include "engine/services/InSceneAdPlacement.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServicesTypes.h"

#include <cstdio>
#include <string>

namespace engine {

// The switch has no default, so the compiler can warn when a new preset is missing here; that
// preset also needs an entry in RegisterServicesTypes.
std::string_view ToString(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    }
    return "Unknown";
}

namespace {
// Gives 0 when no engine is current, so a request can be recorded without one.
float Now() {
    return Engine::Current() ? Time::UnscaledTime() : 0.f;
}
} // namespace

void DesktopHapticsService::PlayPreset(HapticPreset preset) {
    HapticRecord r;
    r.preset = preset;
    r.time = Now();
    played_.push_back(r);
    if (logging_)
        Log::Info("[Haptics] preset " + std::string(ToString(preset)));
}

void DesktopHapticsService::PlayConstant(float amplitude, float frequency, float duration) {
    HapticRecord r;
    r.isPreset = false;
    r.amplitude = amplitude;
    r.frequency = frequency;
    r.duration = duration;
    r.time = Now();
    played_.push_back(r);
    if (logging_) {
        char text[128];
        // For 0.5, 1 and 0.25 the text reads "amplitude 0.50 frequency 1.00 for 0.25 s" after the
        // tag; snprintf cuts whatever does not fit the buffer.
        std::snprintf(text, sizeof text, "[Haptics] constant amplitude %.2f frequency %.2f for %.2f s",
                      amplitude, frequency, duration);
        Log::Info(text);
    }
}

void FakeHapticsService::Record(HapticRecord record) {
    record.time = Now();
    // Stored before the callback runs, so CountOf already includes this record inside onPlay.
    played_.push_back(record);
    if (onPlay)
        onPlay(played_.back());
}

void FakeHapticsService::PlayPreset(HapticPreset preset) {
    HapticRecord r;
    r.preset = preset;
    Record(r);
}

void FakeHapticsService::PlayConstant(float amplitude, float frequency, float duration) {
    HapticRecord r;
    r.isPreset = false;
    r.amplitude = amplitude;
    r.frequency = frequency;
    r.duration = duration;
    Record(r);
}

int FakeHapticsService::CountOf(HapticPreset preset) const {
    int n = 0;
    // A constant vibration keeps the default preset, Selection, so isPreset must be tested too:
    // Selection, a constant, then Selection again count as 2, not 3.
    for (const auto& r : played_)
        n += (r.isPreset && r.preset == preset) ? 1 : 0;
    return n;
}

PlatformServices::PlatformServices() : haptics_(std::make_unique<DesktopHapticsService>()) {}
PlatformServices::~PlatformServices() = default;

PlatformServices& PlatformServices::Of(Engine& engine) {
    if (auto* existing = engine.GetSystem<PlatformServices>())
        return *existing;
    return *engine.AddSystem(std::make_unique<PlatformServices>());
}

// Adds the hub if the engine has none yet, so null only means that no engine is current.
PlatformServices* PlatformServices::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

void PlatformServices::SetHaptics(std::unique_ptr<HapticsService> haptics) {
    // Null brings the desktop service back, so haptics_ is not left empty. The replaced service is
    // destroyed here; references to it must not outlive this call.
    haptics_ = haptics ? std::move(haptics) : std::make_unique<DesktopHapticsService>();
}

void RegisterServicesTypes(TypeRegistry& registry) {
    InSceneAdPlacement::Register(registry);
    registry.Enum<HapticPreset>("HapticPreset", {{"Selection", HapticPreset::Selection},
                                                 {"Success", HapticPreset::Success},
                                                 {"Warning", HapticPreset::Warning},
                                                 {"Failure", HapticPreset::Failure},
                                                 {"LightImpact", HapticPreset::LightImpact},
                                                 {"MediumImpact", HapticPreset::MediumImpact},
                                                 {"HeavyImpact", HapticPreset::HeavyImpact},
                                                 {"RigidImpact", HapticPreset::RigidImpact},
                                                 {"SoftImpact", HapticPreset::SoftImpact}});
}

} // namespace engine
