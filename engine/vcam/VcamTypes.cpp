/*
 * Registers the camera module's types with the reflection registry in one call. Enums are declared
 * here directly, while records and components each declare their own fields through a static
 * Register.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/LookAtConstraint.h"
#include "engine/vcam/PositionConstraint.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamTypes(TypeRegistry& r) {
    // Each string is tied to its enumerator by hand, so a new enumerator needs an entry here to
    // have a name in the registry.
    r.Enum<BindingMode>("BindingMode", {{"WorldSpace", BindingMode::WorldSpace},
                                        {"LockToTarget", BindingMode::LockToTarget},
                                        {"LockToTargetWithWorldUp", BindingMode::LockToTargetWithWorldUp}});
    r.Enum<BlendStyle>("BlendStyle", {{"Cut", BlendStyle::Cut},
                                      {"EaseInOut", BlendStyle::EaseInOut},
                                      {"EaseIn", BlendStyle::EaseIn},
                                      {"EaseOut", BlendStyle::EaseOut},
                                      {"Linear", BlendStyle::Linear}});
    r.Enum<UpdateMethod>("UpdateMethod", {{"FixedUpdate", UpdateMethod::FixedUpdate},
                                          {"LateUpdate", UpdateMethod::LateUpdate},
                                          {"SmartUpdate", UpdateMethod::SmartUpdate}});
    // Records are registered ahead of the components that hold them: NoiseOctave, then
    // NoiseProfile with its octave lists, then PerlinNoise with its profile.
    LensSettings::Register(r);
    BlendDefinition::Register(r);
    NoiseOctave::Register(r);
    NoiseProfile::Register(r);
    ConstraintSource::Register(r);
    VirtualCamera::Register(r);
    Transposer::Register(r);
    Composer::Register(r);
    PerlinNoise::Register(r);
    CameraBrain::Register(r);
    PositionConstraint::Register(r);
    LookAtConstraint::Register(r);
}

} // namespace engine
