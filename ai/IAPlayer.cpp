#include "ai/IAPlayer.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void IAPlayer::SetState(States state) {
    _state = state;
}

void IAPlayer::Stop() {}

void IAPlayer::Launch(float /*distance*/) {}

void IAPlayer::Register(engine::TypeRegistry& r) {
    r.Component<IAPlayer>("IAPlayer").Field("FollowPathNum", &IAPlayer::FollowPathNum);
}

} // namespace Karvex
