#include "engine/vcam/VcamTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/PositionConstraint.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void RegisterVcamTypes(TypeRegistry& r) {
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
    r.Record<LensSettings>("LensSettings")
        .Field("fieldOfView", &LensSettings::fieldOfView)
        .Field("aspect", &LensSettings::aspect);
    r.Record<BlendDefinition>("BlendDefinition")
        .Field("style", &BlendDefinition::style)
        .Field("time", &BlendDefinition::time);
    r.Record<NoiseOctave>("NoiseOctave")
        .Field("amplitude", &NoiseOctave::amplitude)
        .Field("frequency", &NoiseOctave::frequency);
    r.Record<NoiseProfile>("NoiseProfile")
        .Field("position", &NoiseProfile::position)
        .Field("rotation", &NoiseProfile::rotation);
    r.Record<ConstraintSource>("ConstraintSource")
        .Field("sourceTransform", &ConstraintSource::sourceTransform)
        .Field("weight", &ConstraintSource::weight);

    r.Component<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lens", &VirtualCamera::lens);
    r.Component<Transposer>("Transposer")
        .Field("bindingMode", &Transposer::bindingMode)
        .Field("followOffset", &Transposer::followOffset)
        .Field("xDamping", &Transposer::xDamping)
        .Field("yDamping", &Transposer::yDamping)
        .Field("zDamping", &Transposer::zDamping);
    r.Component<Composer>("Composer")
        .Field("horizontalDamping", &Composer::horizontalDamping)
        .Field("verticalDamping", &Composer::verticalDamping)
        .Field("screenX", &Composer::screenX)
        .Field("screenY", &Composer::screenY)
        .Field("deadZoneWidth", &Composer::deadZoneWidth)
        .Field("deadZoneHeight", &Composer::deadZoneHeight)
        .Field("softZoneWidth", &Composer::softZoneWidth)
        .Field("softZoneHeight", &Composer::softZoneHeight)
        .Field("centerOnActivate", &Composer::centerOnActivate);
    r.Component<PerlinNoise>("PerlinNoise")
        .Field("amplitudeGain", &PerlinNoise::amplitudeGain)
        .Field("frequencyGain", &PerlinNoise::frequencyGain)
        .Field("profile", &PerlinNoise::profile)
        .Field("seed", &PerlinNoise::seed);
    r.Component<CameraBrain>("CameraBrain")
        .Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("updateMethod", &CameraBrain::updateMethod)
        .Field("blendUpdateMethod", &CameraBrain::blendUpdateMethod)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    r.Component<PositionConstraint>("PositionConstraint")
        .Field("constraintActive", &PositionConstraint::constraintActive)
        .Field("weight", &PositionConstraint::weight)
        .Field("translationAtRest", &PositionConstraint::translationAtRest)
        .Field("translationOffset", &PositionConstraint::translationOffset)
        .Field("sources", &PositionConstraint::sources);
}

} // namespace engine
