#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AnimatorUpdateMode.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry;

// Runs an AnimatorController: parameter values, one state machine per layer, cross-fades and
// animation events. No poses: renderers read the state (name, normalised time).
//
// Rules, as in the mobile engine unless noted:
// - It advances once per frame after the game's Update (by Time::DeltaTime, or the unscaled delta
//   in UnscaledTime mode) times `speed`; Evaluate(dt) advances it by hand ("Update(0)").
// - Play and CrossFade take effect at the next evaluation, so state info read right after them
//   still shows the old state; call Evaluate(0) to apply them at once.
// - Each evaluation: pending Play/CrossFade, then time advances (events fire as clips pass their
//   times, in the playing and the incoming state), a finished cross-fade completes, then, when no
//   cross-fade runs, any-state transitions and then the state's own are tested in order; the first
//   that holds starts and consumes the triggers it tests. Cross-fades are not interrupted.
// - Unknown parameter names, wrong parameter types and unknown states warn once per animator
//   and name (the mobile engine warns on every call, which floods the log).
// - Deactivating the object resets states and parameters to their defaults unless
//   keepAnimatorStateOnDisable; disabling only the component freezes it as it is.
// - Events call the methods registered in AnimationEventRegistry on every component of this
//   object (disabled ones too, as the mobile engine's message calls do), and raise onAnimationEvent.
class Animator final : public Behaviour {
public:
    // After the game's own updates, so parameters set in Update apply in the same frame.
    static constexpr int kExecutionOrder = 10000;
    // Keeps Play's normalised time when the state is already playing (0 otherwise).
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;

    // The id of a parameter, state or full path name (32-bit FNV-1a, stable across runs).
    static int StringToHash(std::string_view name);

    // The controller run (nullptr: the animator is inert). Resets states and parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters by name or by StringToHash id.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Moves a float towards `value` with a critically damped spring of `dampTime` over `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // Bools; triggers may be read and written as bools too.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // Sets a trigger until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    // True when a parameter of that name (and type) exists. Never warns.
    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorControllerParameterType type) const;
    // The declared parameters (with their hashes).
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    int parameterCount() const { return static_cast<int>(parameters_.size()); }

    // Jumps to a state (by name, full path or hash) on `layer`, or on the first layer that has it
    // when layer is -1; normalizedTime kKeepTime keeps the time of a state already playing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Cross-fades over a fraction of the current state's length, starting the target at an offset.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0.f);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedOffset = 0.f);
    // Cross-fades over seconds, starting the target `fixedOffset` seconds in.
    void CrossFadeInFixedTime(std::string_view stateName, float duration, int layer = -1,
                              float fixedOffset = 0.f);
    void CrossFadeInFixedTime(int stateHash, float duration, int layer = -1, float fixedOffset = 0.f);

    // The state playing on a layer, and the one a cross-fade leads to.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    // True while a cross-fade runs on the layer.
    bool IsInTransition(int layer) const;
    // True when the layer has a state of that short-name or full-path hash.
    bool HasState(int layer, int stateHash) const;

    // Layers.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    // Index of the layer named `name`, or -1.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    // Sets a layer's weight (clamped to 0..1; the base layer stays at 1).
    void SetLayerWeight(int layer, float weight);

    // Playback speed multiplier (0 pauses).
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Clock driving the frame updates.
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // Keep states and parameters when the object is deactivated.
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Back to the default states at time 0 and the parameters' defaults (after a body swap).
    void Rebind();
    // Advances by `deltaTime` seconds (before `speed`); 0 applies pending plays and transitions.
    void Evaluate(float deltaTime);

    // Raised for every animation event, before the registered methods are called.
    Event<const AnimationEvent&> onAnimationEvent;

    void Update() override;
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    struct ParameterValue {
        float f = 0.f;
        int i = 0;
        bool b = false;
        float velocity = 0.f;
    };
    struct Pending {
        bool active = false;
        bool crossFade = false;
        int state = -1;
        float time = 0.f;     // normalised start time of the target
        float duration = 0.f; // seconds, or a fraction of the current length
        bool fixed = true;
        bool timeInSeconds = false;
    };
    struct LayerState {
        float weight = 1.f;
        int current = -1;
        float time = 0.f;
        bool fresh = true; // just entered: events at its start time still fire
        int next = -1;
        float nextTime = 0.f;
        bool nextFresh = true;
        float elapsed = 0.f;
        float duration = 0.f;
        Pending pending;
    };

    void ResetState();
    int FindParameter(std::string_view name, AnimatorControllerParameterType type, const char* op) const;
    int FindParameter(int id, AnimatorControllerParameterType type, const char* op) const;
    int ResolveParameter(int index, const std::string& label, AnimatorControllerParameterType type,
                         const char* op) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    int FindState(int layer, int hash) const;
    void RequestPlay(int hash, const std::string& label, int layer, const Pending& request);
    float StateSpeed(int layer, int state) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void StartTransition(int layer, const AnimatorStateTransition& t, int destination);
    void EnterState(LayerState& l, int state, float time);
    // Returns false when the animator was destroyed or re-targeted by an event handler.
    bool AdvanceClip(int layer, bool nextSlot, float delta);
    bool FireEvent(const AnimationEvent& event);
    void TestTransitions(int layer, float previousTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<ParameterValue> values_;
    std::vector<LayerState> layers_;
    std::vector<std::vector<int>> stateHashes_; // per layer: short hash, full hash per state
    float speed_ = 1.f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    uint64_t generation_ = 0;
    mutable std::set<std::string> warned_;
};

} // namespace engine
