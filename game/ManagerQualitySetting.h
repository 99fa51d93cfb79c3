#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace Karvex {

// Picks the engine's graphics quality from the device's memory when the game scene wakes.
//
// Rules:
// - m = system + graphics memory in MB: High from 2 x minHighValue + 2 (10502), Medium from
//   2 x minMediumValue + 2 (5002), else Low; applied as engine levels 2, 1 and 0.
// - goodShaderLvl turns on for a shader level of 45 or more and is never turned off.
// - With Debug set, ChangeQualityButton cycles Low -> Medium -> High -> Low.
class ManagerQualitySetting : public KXBehaviour {
public:
    static constexpr int kExecutionOrder = -2;

    enum class Quality : int32_t { none = 0, Low = 1, Medium = 2, High = 3 };

    static inline engine::Ref<ManagerQualitySetting> instance;
    static constexpr int minMediumValue = 2500;
    static constexpr int minHighValue = 5250;
    static inline bool goodShaderLvl = false;

    // Debug cycling switch and its button.
    bool Debug = false;
    engine::Ref<engine::Button> ChangeQualityButton;

    Quality currentQuality() const { return _currentQuality; }
    // The quality for `memoryMb` = system + graphics memory.
    static Quality QualityFor(int memoryMb);
    // Reads the device and applies its quality.
    void InitSetting();
    // Applies the current quality to the engine.
    void SetQualitySetting();
    // Whether the device's shader level is good.
    static bool CheckShader() { return goodShaderLvl; }

    void Awake() override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void CycleQuality();
    Quality _currentQuality = Quality::none;
};

} // namespace Karvex
