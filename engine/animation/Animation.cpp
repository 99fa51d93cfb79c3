/*
 * Plays animation clips on an object's transform. Each clip sits in a state with its own time,
 * speed and wrap mode, and Update adds the frame's time to the enabled states, samples them and
 * then ends the Once states that have run out. Play leaves a single state enabled, so clips
 * replace each other instead of blending. The stored time can run past the clip's length; Sample
 * folds or clamps a copy of it into the clip's range.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/detail/ResourcePathJson.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A null clip is ignored and an empty name falls back to the clip's own. When the name is taken,
// the clip is swapped inside the existing state, which keeps its time, speed and enabled flag. The
// first name added becomes the default when none is set.
void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip)
        return;
    if (name.empty())
        name = clip->name;
    if (AnimationState* existing = GetState(name)) {
        existing->clip = std::move(clip);
        return;
    }
    AnimationState s;
    s.name = name;
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
    if (defaultClip_.empty())
        defaultClip_ = name;
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const AnimationState& s) { return s.name == name; });
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

bool Animation::Play() {
    return !defaultClip_.empty() && Play(defaultClip_);
}

// An unknown name returns before anything is disabled, so the current clip goes on playing.
// Sampling at time 0 writes the first pose at once instead of at the next Update.
bool Animation::Play(std::string_view name) {
    AnimationState* s = GetState(name);
    if (s == nullptr) {
        Log::Warning("Animation on '" + this->name() + "': no clip named '" + std::string(name) + "'", this);
        return false;
    }
    for (auto& other : states_)
        other.enabled = false;
    s->enabled = true;
    s->time = 0.f;
    Sample();
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0.f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.f;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name))
        s->time = 0.f;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const AnimationState& s) { return s.enabled && s.name == name; });
}

// The most specific setting wins: the state's, then the clip's, then the component's, and Once
// when all are Default.
WrapMode Animation::ModeOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default)
        return s.wrapMode;
    if (s.clip && s.clip->wrapMode != WrapMode::Default)
        return s.clip->wrapMode;
    return wrapMode_ == WrapMode::Default ? WrapMode::Once : wrapMode_;
}

void Animation::Sample() {
    for (const auto& s : states_) {
        if (!s.enabled || !s.clip)
            continue;
        const float length = s.clip->length;
        float t = s.time;
        switch (ModeOf(s)) {
        case WrapMode::Loop:
            // Floor also handles negative times from a reversed speed: with length 2, time 5 gives
            // 5 - 2 * 2 = 1 and time -0.5 gives -0.5 + 2 = 1.5.
            t = length > 0.f ? t - std::floor(t / length) * length : 0.f;
            break;
        case WrapMode::PingPong: {
            // One cycle is there and back, twice the length: with length 2, time 7 gives 7 - 4 =
            // 3, past the end, so the clip is read at 4 - 3 = 1.
            const float cycle = length > 0.f ? t - std::floor(t / (2.f * length)) * 2.f * length : 0.f;
            t = cycle > length ? 2.f * length - cycle : cycle;
            break;
        }
        default:
            t = std::clamp(t, 0.f, length);
            break;
        }
        s.clip->SampleAnimation(transform(), t);
    }
}

void Animation::Advance(float deltaTime) {
    // Time accumulates, so a single NaN or infinite delta would spoil it for later frames too.
    if (!std::isfinite(deltaTime))
        return;
    for (auto& s : states_)
        if (s.enabled)
            s.time += deltaTime * s.speed;
    Sample();
    for (auto& s : states_)
        if (s.enabled && ModeOf(s) == WrapMode::Once && s.time >= s.length()) {
            s.enabled = false; // the end pose was written above
            s.time = 0.f;
        }
}

void Animation::OnEnable() {
    if (playAutomatically_ && !isPlaying())
        Play();
}

void Animation::Update() {
    Advance(unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animation::Register(TypeRegistry& r) {
    using Clips = std::vector<std::shared_ptr<const AnimationClip>>;
    const auto clips = [](const Animation& a) {
        Clips out;
        for (const AnimationState& s : a.states_)
            out.push_back(s.clip);
        return out;
    };
    r.Component<Animation>("Animation")
        .Property("clip", &Animation::clip, &Animation::SetClip)
        // Replaces the clips; the default clip's name is kept (the first clip when none is named).
        .Property("clips", clips,
                  [](Animation& a, const Clips& list) {
                      // Playing times, speeds and wrap modes go with the old states. Null entries
                      // are skipped, and of two clips with the same name the later one stays.
                      a.states_.clear();
                      for (const auto& c : list)
                          a.AddClip(c);
                  })
        .Codec(nullptr,
               [](const Clips& list, JsonWriter&) {
                   nlohmann::ordered_json out = nlohmann::ordered_json::array();
                   for (const auto& c : list)
                       out.push_back(detail::ResourcePathJson(c));
                   return out;
               })
        .Property("playAutomatically", &Animation::playAutomatically, &Animation::SetPlayAutomatically)
        .Property("wrapMode", &Animation::wrapMode, &Animation::SetWrapMode)
        .Property("useUnscaledTime", &Animation::useUnscaledTime, &Animation::SetUseUnscaledTime);
}

} // namespace engine
