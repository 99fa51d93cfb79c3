#include "player/SoundConfigSO.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Reflection.h"

#include <utility>

namespace Karvex {

SoundConfigSO::SoundInfo::SoundInfo(float volume_, std::shared_ptr<engine::AudioClip> clip_, float pitchMin_,
                                    float pitchMax_, bool instanceLimited_, float spatializedMaxDistance_,
                                    uint32_t maxInstances_)
    : clip(std::move(clip_)), volume(volume_), pitchMin(pitchMin_), pitchMax(pitchMax_),
      spatializedMaxDistance(spatializedMaxDistance_), instanceLimited(instanceLimited_),
      maxInstances(maxInstances_) {}

void SoundConfigSO::Register(engine::TypeRegistry& r) {
    using S = SoundInfo;
    r.Record<S>("SoundInfo")
        .Field("clip", &S::clip)
        .Field("volume", &S::volume)
        .Field("pitchMin", &S::pitchMin)
        .Field("pitchMax", &S::pitchMax)
        .Field("spatializedMaxDistance", &S::spatializedMaxDistance)
        .Field("instanceLimited", &S::instanceLimited)
        .Field("maxInstances", &S::maxInstances);
    using C = SoundConfigSO;
    r.Record<C>("SoundConfigSO")
        .Field("aiVolumeMultiplier", &C::aiVolumeMultiplier)
        .Field("riotMusic", &C::riotMusic)
        .Field("parkourMusic", &C::parkourMusic)
        .Field("squidMusic", &C::squidMusic)
        .Field("footsteps", &C::footsteps)
        .Field("footstepsMetal", &C::footstepsMetal)
        .Field("climb", &C::climb)
        .Field("jumps", &C::jumps)
        .Field("landMetal", &C::landMetal)
        .Field("land", &C::land)
        .Field("protectionBreak", &C::protectionBreak)
        .Field("electrified", &C::electrified)
        .Field("carDrive", &C::carDrive)
        .Field("carCrash", &C::carCrash)
        .Field("bump", &C::bump)
        .Field("speedBoost", &C::speedBoost)
        .Field("gliderStart", &C::gliderStart)
        .Field("gliderContinuous", &C::gliderContinuous)
        .Field("windJump", &C::windJump)
        .Field("rollers", &C::rollers)
        .Field("hit", &C::hit)
        .Field("combo", &C::combo)
        .Field("woosh", &C::woosh)
        .Field("sliding", &C::sliding)
        .Field("crowdRiot", &C::crowdRiot)
        .Field("goldenKeyPickup", &C::goldenKeyPickup)
        .Field("gunshots", &C::gunshots)
        .Field("policeWhistle", &C::policeWhistle)
        .Field("policeShout", &C::policeShout)
        .Field("policeHey", &C::policeHey)
        .Field("policeDeath", &C::policeDeath)
        .Field("clickUI", &C::clickUI)
        .Field("cancelUI", &C::cancelUI)
        .Field("winJingle", &C::winJingle);
}

} // namespace Karvex
