/*
 * Tells the type registry which fields of a sound entry and of the whole sound configuration are
 * serialised, and under which names.
 */
#include "player/SoundConfigSO.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/Reflection.h"

namespace Karvex {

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
    // The sound fields below are of the record type declared above. A member added to either
    // struct needs its own Field line here, under the name the data uses, or this function leaves
    // it undeclared.
    r.Record<SoundConfigSO>("SoundConfigSO")
        .Field("aiVolumeMultiplier", &SoundConfigSO::aiVolumeMultiplier)
        .Field("riotMusic", &SoundConfigSO::riotMusic)
        .Field("parkourMusic", &SoundConfigSO::parkourMusic)
        .Field("squidMusic", &SoundConfigSO::squidMusic)
        .Field("winJingle", &SoundConfigSO::winJingle)
        .Field("clickUI", &SoundConfigSO::clickUI)
        .Field("cancelUI", &SoundConfigSO::cancelUI)
        .Field("combo", &SoundConfigSO::combo)
        .Field("woosh", &SoundConfigSO::woosh)
        .Field("hit", &SoundConfigSO::hit);
}

} // namespace Karvex
