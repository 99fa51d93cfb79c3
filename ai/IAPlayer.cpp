#include "ai/IAPlayer.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void IAPlayer::SetState(States /*state*/) {}

void IAPlayer::SetSpeedBuff(float /*speedbuff*/, float /*duration*/, float /*slowDuration*/) {}

void IAPlayer::Register(engine::TypeRegistry& r) {
    r.Component<IAPlayer>("IAPlayer").Field("FollowPathNum", &IAPlayer::FollowPathNum);
}

} // namespace Karvex
