#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;

// Legacy clip player for simple transform animations (UI buttons sliding in). Playing a clip
// stops the others; clips advance every frame by game time (or real time) and write their
// channels onto this object and its children. A clip that ends in Once mode leaves its end pose
// and stops.
class Animation final : public Behaviour {
public:
    Animation() = default;

    // Adds (or replaces) a clip under `name` (the clip's own name when empty).
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    // Removes a clip.
    void RemoveClip(std::string_view name);
    // Number of clips.
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The default clip's name (the first clip added unless set).
    const std::string& clip() const { return defaultClip_; }
    void SetClip(std::string name) { defaultClip_ = std::move(name); }
    // Play the default clip when the component becomes enabled.
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }
    // Mode used by clips whose own mode and state mode are Default.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // Advance on real time instead of game time.
    bool useUnscaledTime() const { return unscaled_; }
    void SetUseUnscaledTime(bool unscaled) { unscaled_ = unscaled; }

    // Plays the default clip from its start; false when there is none.
    bool Play();
    // Plays a clip from its start, stopping the others; false (with a warning) when missing.
    bool Play(std::string_view name);
    // Stops every clip (poses stay where they are).
    void Stop();
    void Stop(std::string_view name);
    // Back to the start of a clip without stopping it.
    void Rewind(std::string_view name);
    // True while any clip, or the named clip, plays.
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Playback state of a clip (nullptr when missing).
    AnimationState* GetState(std::string_view name);
    // Writes the playing clips' current poses now.
    void Sample();
    // Advances by `deltaTime` seconds and writes the poses (the frame loop calls it).
    void Advance(float deltaTime);

    void OnEnable() override;
    void Update() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    // Documents read and write the clip list, which has no public accessor.
    WrapMode ModeOf(const AnimationState& s) const;

    std::vector<AnimationState> states_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;
    bool unscaled_ = false;
};

} // namespace engine
