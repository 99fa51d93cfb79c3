/*
 * Chooses a quality level from the device's memory and hands it to the engine. Awake runs
 * InitSetting, which asks QualityFor for the level and then calls SetQualitySetting to apply and
 * log it. The debug button, wired in Start, changes the same stored quality and applies it by the
 * same route. The shader flag is recorded along the way and does not affect the choice.
 */
#include "game/ManagerQualitySetting.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"

#include <string>

namespace Karvex {

ManagerQualitySetting::Quality ManagerQualitySetting::QualityFor(int memoryMb) {
    // (m - 2) / 2 > threshold, in integers: the average of the two memories above it.
    if (memoryMb >= 2 * minHighValue + 2)
        return Quality::High;
    if (memoryMb >= 2 * minMediumValue + 2)
        return Quality::Medium;
    return Quality::Low;
}

void ManagerQualitySetting::InitSetting() {
    // The sum is taken in 64 bits so two large readings cannot overflow, then capped to fit the
    // int parameter.
    const long long m = static_cast<long long>(engine::SystemInfo::SystemMemorySize()) +
                        engine::SystemInfo::GraphicsMemorySize();
    _currentQuality = QualityFor(static_cast<int>(std::min<long long>(m, INT32_MAX)));
    if (engine::SystemInfo::GraphicsShaderLevel() >= 45)
        goodShaderLvl = true;
    SetQualitySetting();
}

void ManagerQualitySetting::SetQualitySetting() {
    switch (_currentQuality) {
    case Quality::Low:
        engine::RenderSettings::SetQualityLevel(0);
        break;
    case Quality::Medium:
        engine::RenderSettings::SetQualityLevel(1);
        break;
    case Quality::High:
        engine::RenderSettings::SetQualityLevel(2);
        break;
    // Without a chosen quality the engine keeps its present level, and the log line below still
    // reports it.
    case Quality::none:
        break;
    }
    static constexpr const char* kNames[] = {"none", "Low", "Medium", "High"};
    // The mask keeps the index within the four names.
    engine::Log::Info(std::string("[Quality] ") + kNames[static_cast<int>(_currentQuality) & 3] +
                      ", engine level " + std::to_string(engine::RenderSettings::Current().qualityLevel));
}

void ManagerQualitySetting::CycleQuality() {
    // Anything other than Low or Medium, including none, goes to Low.
    _currentQuality = _currentQuality == Quality::Low      ? Quality::Medium
                      : _currentQuality == Quality::Medium ? Quality::High
                                                           : Quality::Low;
    SetQualitySetting();
}

void ManagerQualitySetting::Awake() {
    // The first object to wake stays the shared instance; a later one still applies its quality
    // below.
    if (!instance)
        instance = this;
    KXBehaviour::Awake();
    InitSetting();
}

void ManagerQualitySetting::Start() {
    if (Debug && ChangeQualityButton)
        ChangeQualityButton->onClick.AddListener([this] { CycleQuality(); });
}

void ManagerQualitySetting::Register(engine::TypeRegistry& r) {
    r.Enum<Quality>("ManagerQualitySetting.Quality", {{"none", Quality::none},
                                                      {"Low", Quality::Low},
                                                      {"Medium", Quality::Medium},
                                                      {"High", Quality::High}});
    // The chosen quality is not registered, since each Awake works it out again.
    r.Component<ManagerQualitySetting>("ManagerQualitySetting")
        .Field("Debug", &ManagerQualitySetting::Debug)
        .Field("ChangeQualityButton", &ManagerQualitySetting::ChangeQualityButton);
}

} // namespace Karvex
