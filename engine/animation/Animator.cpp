/*
 * Runs a layered state machine in which each layer plays a current state and may fade to a next
 * one, with time counted in multiples of the state's length. SetController copies the parameters,
 * hashes names and calls ResetState, which rebuilds values_ and layers_. Play and the CrossFade
 * calls only leave a pending request on a layer; Evaluate, driven by Update, applies it, advances
 * clips, fires their events and then tests transitions against the parameters. Event handlers may
 * destroy or reset this object, so FireEvent and AdvanceClip return false in that case and
 * Evaluate must return without touching members.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/detail/ResourcePathJson.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
using Type = AnimatorControllerParameterType;
// Bounds the loops one huge step can run through, so a tiny clip cannot stall a frame.
constexpr int kMaxLoopsPerStep = 1000;
} // namespace

// 32-bit FNV-1a. The arithmetic is unsigned so that overflow wraps, and the final cast can give a
// negative id, so a negative value does not mean "no hash". Reading bytes as unsigned char keeps
// names with non-ASCII characters equal on platforms where char is signed.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Swapping controllers, even for the same one, discards parameter values and playback, because it
// ends in ResetState.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    stateHashes_.clear();
    if (controller_) {
        parameters_ = controller_->parameters;
        for (auto& p : parameters_)
            p.nameHash = StringToHash(p.name);
        for (const auto& layer : controller_->layers) {
            std::vector<int> hashes;
            for (const auto& s : layer.states) {
                // Two hashes per state, short name first and "layer.state" second. FindState
                // depends on this pairing when it halves the index: entry 5 is the full path of
                // state 2.
                hashes.push_back(StringToHash(s.name));
                hashes.push_back(StringToHash(layer.name + "." + s.name));
            }
            stateHashes_.push_back(std::move(hashes));
        }
    }
    ResetState();
}

void Animator::ResetState() {
    // Tells an event loop further up the call stack that values_ and layers_ were rebuilt;
    // FireEvent compares this number before and after the handlers.
    ++generation_;
    // values_ runs parallel to parameters_, so an index found in one is valid in the other.
    values_.assign(parameters_.size(), ParameterValue{});
    for (size_t i = 0; i < parameters_.size(); ++i) {
        values_[i].f = parameters_[i].defaultFloat;
        values_[i].i = parameters_[i].defaultInt;
        // Triggers start unset whatever their default says; only Bool parameters take it.
        values_[i].b = parameters_[i].type == Type::Bool && parameters_[i].defaultBool;
    }
    layers_.clear();
    if (!controller_)
        return;
    for (size_t li = 0; li < controller_->layers.size(); ++li) {
        const auto& layer = controller_->layers[li];
        LayerState l;
        // The first layer has full weight whatever its default says, and SetLayerWeight refuses to
        // change it.
        l.weight = li == 0 ? 1.f : std::clamp(layer.defaultWeight, 0.f, 1.f);
        if (!layer.states.empty()) {
            // The first state is the fallback when no state bears the default name.
            l.current = 0;
            for (size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == layer.defaultState)
                    l.current = static_cast<int>(s);
        }
        layers_.push_back(l);
    }
}

void Animator::Rebind() {
    ResetState();
}

// The key decides what counts as a repeat, so a mistake made every frame is logged once. Its
// prefix keeps different kinds of problem with the same label apart.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second)
        Log::Warning("Animator on '" + name() + "': " + message, this);
}

// Turns a raw lookup result into a usable index or -1, warning in the second case, so accessors
// only test for i >= 0.
int Animator::ResolveParameter(int index, const std::string& label, Type type, const char* op) const {
    if (index < 0) {
        WarnOnce("missing:" + label, "parameter '" + label + "' does not exist");
        return -1;
    }
    const Type actual = parameters_[static_cast<size_t>(index)].type;
    // Bool calls also accept triggers, so GetBool can tell whether a trigger is still set. The
    // reverse does not hold: SetTrigger on a Bool is refused.
    const bool fits = actual == type || (type == Type::Bool && actual == Type::Trigger);
    if (!fits) {
        WarnOnce(std::string("type:") + op + ":" + label, std::string(op) + " on parameter '" + label +
                                                              "', which is a " + ToString(actual) +
                                                              ", not a " + ToString(type));
        return -1;
    }
    return index;
}

int Animator::FindParameter(std::string_view name, Type type, const char* op) const {
    int index = -1;
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) {
            index = static_cast<int>(i);
            break;
        }
    return ResolveParameter(index, std::string(name), type, op);
}

int Animator::FindParameter(int id, Type type, const char* op) const {
    int index = -1;
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == id) {
            index = static_cast<int>(i);
            break;
        }
    // Once the id is matched, warnings use the parameter's name and share their key with the name
    // overload; an unmatched id appears as "#" and its number.
    return ResolveParameter(
        index, index >= 0 ? parameters_[static_cast<size_t>(index)].name : "#" + std::to_string(id), type,
        op);
}

void Animator::SetFloat(std::string_view name, float value) {
    // The last zero clears the damping velocity, so a later damped call starts from rest instead
    // of carrying on an old motion.
    if (int i = FindParameter(name, Type::Float, "SetFloat"); i >= 0)
        values_[static_cast<size_t>(i)] = {value, 0, false, 0.f};
}
void Animator::SetFloat(int id, float value) {
    if (int i = FindParameter(id, Type::Float, "SetFloat"); i >= 0)
        values_[static_cast<size_t>(i)] = {value, 0, false, 0.f};
}

// Moves part of the way towards the value on each call, keeping the velocity in the parameter
// between calls, so it has to be called repeatedly with the time passed since the last call. A
// damp time of 0 or less sets the value at once.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (int i = FindParameter(name, Type::Float, "SetFloat"); i >= 0) {
        ParameterValue& v = values_[static_cast<size_t>(i)];
        if (dampTime <= 0.f)
            v = {value, 0, false, 0.f};
        else
            v.f = Mathf::SmoothDamp(v.f, value, v.velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (int i = FindParameter(id, Type::Float, "SetFloat"); i >= 0)
        SetFloat(parameters_[static_cast<size_t>(i)].name, value, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const int i = FindParameter(name, Type::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}
float Animator::GetFloat(int id) const {
    const int i = FindParameter(id, Type::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = FindParameter(name, Type::Int, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (int i = FindParameter(id, Type::Int, "SetInteger"); i >= 0)
        values_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = FindParameter(name, Type::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
int Animator::GetInteger(int id) const {
    const int i = FindParameter(id, Type::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = FindParameter(name, Type::Bool, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = FindParameter(id, Type::Bool, "SetBool"); i >= 0)
        values_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = FindParameter(name, Type::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
bool Animator::GetBool(int id) const {
    const int i = FindParameter(id, Type::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetTrigger(std::string_view name) {
    // The flag stays up until a transition that names the trigger starts, or until it is reset, so
    // a trigger set while no transition can use it is remembered.
    if (int i = FindParameter(name, Type::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = true;
}
void Animator::SetTrigger(int id) {
    if (int i = FindParameter(id, Type::Trigger, "SetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = FindParameter(name, Type::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}
void Animator::ResetTrigger(int id) {
    if (int i = FindParameter(id, Type::Trigger, "ResetTrigger"); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}

// Searches directly instead of through FindParameter, so asking about a missing parameter logs no
// warning.
bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.name == name; });
}

// The type must match exactly here: a trigger is not reported as a Bool, although SetBool and
// GetBool accept it.
bool Animator::HasParameter(std::string_view name, Type type) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const auto& p) { return p.name == name && p.type == type; });
}

int Animator::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(stateHashes_.size()))
        return -1;
    const auto& hashes = stateHashes_[static_cast<size_t>(layer)];
    // Either the short name or the full path matches, and the first hit wins when states share a
    // hash.
    for (size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] == hash)
            return static_cast<int>(i / 2);
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const {
    return FindState(layer, stateHash) >= 0;
}

// Checks the request now but only stores it; Evaluate carries it out. A second request for the
// same layer before then replaces the first. Because layers_ is neither resized nor rebuilt here,
// event handlers may call Play in the middle of an Evaluate.
void Animator::RequestPlay(int hash, const std::string& label, int layer, const Pending& request) {
    if (!controller_) {
        WarnOnce("nocontroller", "no controller to play '" + label + "' on");
        return;
    }
    if (layer >= layerCount() || layer < -1) {
        WarnOnce("layer:" + std::to_string(layer), "layer " + std::to_string(layer) + " does not exist");
        return;
    }
    int state = -1;
    // Layer -1 means the first layer that has the state; the loop also replaces the argument with
    // that layer's index.
    if (layer == -1) {
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = FindState(l, hash)) >= 0)
                layer = l;
    } else {
        state = FindState(layer, hash);
    }
    if (state < 0) {
        WarnOnce("state:" + label, "state '" + label + "' could not be found");
        return;
    }
    Pending p = request;
    p.active = true;
    p.state = state;
    layers_[static_cast<size_t>(layer)].pending = p;
}

// The time is in lengths of the state, so 0.5 starts halfway. Negative infinity has a special
// meaning in Evaluate: keep playing if this state is already current.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Pending p;
    p.time = normalizedTime;
    RequestPlay(StringToHash(stateName), std::string(stateName), layer, p);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Pending p;
    p.time = normalizedTime;
    RequestPlay(stateHash, "#" + std::to_string(stateHash), layer, p);
}

// Duration is a fraction of the current state's length and the offset a fraction of the target's.
// Both are converted in Evaluate, since the current state may change before the request is
// applied.
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedOffset) {
    Pending p{false, true, -1, normalizedOffset, normalizedDuration, false, false};
    RequestPlay(StringToHash(stateName), std::string(stateName), layer, p);
}
void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedOffset) {
    Pending p{false, true, -1, normalizedOffset, normalizedDuration, false, false};
    RequestPlay(stateHash, "#" + std::to_string(stateHash), layer, p);
}
// The two trailing flags mark duration and offset as seconds; Evaluate divides the offset by the
// target's length.
void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int layer,
                                    float fixedOffset) {
    Pending p{false, true, -1, fixedOffset, duration, true, true};
    RequestPlay(StringToHash(stateName), std::string(stateName), layer, p);
}
void Animator::CrossFadeInFixedTime(int stateHash, float duration, int layer, float fixedOffset) {
    Pending p{false, true, -1, fixedOffset, duration, true, true};
    RequestPlay(stateHash, "#" + std::to_string(stateHash), layer, p);
}

// An empty or unknown speed parameter leaves the multiplier at 1. A negative result plays the
// state backwards.
float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float multiplier = 1.f;
    if (!s.speedParameter.empty())
        for (size_t i = 0; i < parameters_.size(); ++i)
            if (parameters_[i].name == s.speedParameter)
                multiplier = values_[i].f;
    return s.speed * multiplier;
}

// A bad layer index or a layer with no current state returns the default-constructed info; valid
// is set only past this check.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount() || layers_[static_cast<size_t>(layer)].current < 0)
        return info;
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    const auto& cl = controller_->layers[static_cast<size_t>(layer)];
    const AnimatorState& s = cl.states[static_cast<size_t>(l.current)];
    info.valid = true;
    info.name = s.name;
    info.layerName = cl.name;
    info.tagName = s.tag;
    info.shortNameHash = StringToHash(s.name);
    info.fullPathHash = StringToHash(cl.name + "." + s.name);
    info.tagHash = StringToHash(s.tag);
    // Not wrapped: 2.25 means a quarter into the third loop, and a state that does not loop also
    // runs on past 1.
    info.normalizedTime = l.time;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier = StateSpeed(layer, l.current);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer))
        return {};
    // Borrow the current-state snapshot code by viewing the next state as current.
    Animator& self = const_cast<Animator&>(*this);
    LayerState& l = self.layers_[static_cast<size_t>(layer)];
    std::swap(l.current, l.next);
    std::swap(l.time, l.nextTime);
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo(layer);
    // Undone before returning, so the const call leaves the layer as it was.
    std::swap(l.current, l.next);
    std::swap(l.time, l.nextTime);
    return info;
}

// A requested crossfade counts only once Evaluate has applied it, not directly after the CrossFade
// call.
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

std::string Animator::GetLayerName(int layer) const {
    // ResetState leaves layers_ empty without a controller, so passing the range check also means
    // controller_ is set.
    return layer >= 0 && layer < layerCount() ? controller_->layers[static_cast<size_t>(layer)].name
                                              : std::string();
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (controller_->layers[static_cast<size_t>(i)].name == name)
            return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < layerCount())
        layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

// Cuts straight to a state and drops any fade in progress. Marking it fresh lets an event placed
// exactly at the start time fire on the first step.
void Animator::EnterState(LayerState& l, int state, float time) {
    l.current = state;
    l.time = time;
    l.fresh = true;
    l.next = -1;
    l.elapsed = l.duration = 0.f;
}

// All conditions must hold, so an empty list passes and the exit time alone decides. A condition
// on an unknown parameter fails, which keeps its transition closed.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        int index = -1;
        for (size_t i = 0; i < parameters_.size(); ++i)
            if (parameters_[i].name == c.parameter)
                index = static_cast<int>(i);
        if (index < 0)
            return false;
        const ParameterValue& v = values_[static_cast<size_t>(index)];
        const bool isInt = parameters_[static_cast<size_t>(index)].type == Type::Int;
        // Integers are compared as floats because the threshold is a float.
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            holds = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = number == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = number != c.threshold;
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::StartTransition(int layer, const AnimatorStateTransition& t, int destination) {
    // Uses up each trigger the transition names, so one SetTrigger does not start a second
    // transition later. Triggers of transitions that were not taken stay set.
    for (const AnimatorCondition& c : t.conditions)
        for (size_t i = 0; i < parameters_.size(); ++i)
            if (parameters_[i].name == c.parameter && parameters_[i].type == Type::Trigger)
                values_[i].b = false;
    LayerState& l = layers_[static_cast<size_t>(layer)];
    const AnimatorState& from =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.current)];
    // A duration that is not fixed is a fraction of the state being left: 0.25 of a 2 s state
    // fades for 0.5 s.
    const float seconds = t.hasFixedDuration ? t.duration : t.duration * from.length;
    // Written as a negated comparison so that NaN also takes the immediate switch, just like zero
    // and negative durations.
    if (!(seconds > 0.f)) {
        EnterState(l, destination, t.offset);
        return;
    }
    l.next = destination;
    l.nextTime = t.offset;
    l.nextFresh = true;
    l.elapsed = 0.f;
    l.duration = seconds;
}

// Starts at most one transition: any-state ones are tried first, then the current state's own,
// each in list order. Needs a valid current state and no fade in progress, which Evaluate ensures.
// previousTime is the state's time before this step.
void Animator::TestTransitions(int layer, float previousTime) {
    const AnimatorControllerLayer& cl = controller_->layers[static_cast<size_t>(layer)];
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    auto destinationOf = [&](const AnimatorStateTransition& t) {
        for (size_t s = 0; s < cl.states.size(); ++s)
            if (cl.states[s].name == t.destinationState)
                return static_cast<int>(s);
        return -1;
    };
    const AnimatorState& state = cl.states[static_cast<size_t>(l.current)];
    auto exitOpen = [&](const AnimatorStateTransition& t) {
        if (!t.hasExitTime)
            return true;
        // Below 1, the exit point of a looping state recurs in every loop. The second test catches
        // steps that jump over it: with exit time 0.9, going from 0.85 to 1.05 leaves a fraction
        // of only 0.05, but a loop boundary was crossed, so the exit is open. From 1 upwards the
        // total time counts, so 2.5 means two and a half loops.
        if (state.loop && t.exitTime < 1.f)
            return l.time - std::floor(l.time) >= t.exitTime || std::floor(l.time) > std::floor(previousTime);
        return l.time >= t.exitTime;
    };
    for (const auto& t : cl.anyStateTransitions) {
        const int dest = destinationOf(t);
        // Without the self check, an any-state transition whose conditions stay true would restart
        // its own target again and again.
        if (dest < 0 || (!t.canTransitionToSelf && dest == l.current) || !exitOpen(t) || !ConditionsHold(t))
            continue;
        StartTransition(layer, t, dest);
        return;
    }
    for (const auto& t : state.transitions) {
        const int dest = destinationOf(t);
        if (dest < 0 || !exitOpen(t) || !ConditionsHold(t))
            continue;
        StartTransition(layer, t, dest);
        return;
    }
}

// Returns false when a handler destroyed this animator or caused a ResetState; callers must then
// stop using layers_ and, if it was destroyed, the object itself.
bool Animator::FireEvent(const AnimationEvent& event) {
    const Ref<Animator> self(this);
    const uint64_t generation = generation_;
    // Read before raising, because a handler may unsubscribe or destroy this object. A subscriber
    // counts as a receiver and so prevents the warning below.
    bool handled = onAnimationEvent.HasSubscribers();
    onAnimationEvent.Raise(event);
    if (!self)
        return false;
    // Handlers may add, remove or destroy components, so the list is taken up front and each entry
    // is checked again before its turn.
    std::vector<Ref<Component>> receivers;
    GameObject& go = gameObject();
    for (size_t i = 0; i < go.componentCount(); ++i)
        receivers.emplace_back(go.componentAt(i));
    for (const auto& r : receivers) {
        if (Component* c = r.Get())
            handled = AnimationEventRegistry::Dispatch(*c, event) || handled;
        if (!self)
            return false;
    }
    if (!handled)
        WarnOnce("event:" + event.functionName, "animation event '" + event.functionName + "' of state '" +
                                                    event.stateName + "' has no receiver");
    return generation == generation_;
}

// Moves one slot of a layer, the current state or the one being faded in, and fires the events it
// passes. False has the same meaning as in FireEvent.
bool Animator::AdvanceClip(int layer, bool nextSlot, float delta) {
    // The controller stays alive through the handlers even if one swaps it.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    LayerState& l = layers_[static_cast<size_t>(layer)];
    const int state = nextSlot ? l.next : l.current;
    float& time = nextSlot ? l.nextTime : l.time;
    bool& fresh = nextSlot ? l.nextFresh : l.fresh;
    const AnimatorState& s =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const float from = time;
    // Converts seconds to state lengths: 0.5 s at speed 1 in a 2 s state adds 0.25.
    const float to = from + delta * StateSpeed(layer, state) / s.length;
    // Normally the start of the step is excluded, since the previous step already covered it; a
    // state just entered has no previous step, so its start is included.
    const bool inclusive = fresh;
    // Written before any handler runs, so handlers see the new time.
    fresh = false;
    time = to;
    if (s.events.empty())
        return true;
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    std::vector<std::pair<float, const AnimationEvent*>> due;
    const float firstLoop = s.loop ? std::floor(lo) : 0.f;
    // Looping states check each loop the step touches: from 0.9 to 1.2, an event at 0.1 is due at
    // 1.1 through k = 1. Without looping only k = 0 is checked, so nothing fires past the end.
    const float lastLoop = s.loop ? std::min(std::floor(hi), firstLoop + kMaxLoopsPerStep) : 0.f;
    for (float k = firstLoop; k <= lastLoop; k += 1.f)
        for (const AnimationEvent& e : s.events) {
            const float at = k + e.time;
            if ((at > lo || (inclusive && at == lo)) && at <= hi)
                due.emplace_back(at, &e);
        }
    // The stable sort keeps events due at the same point in the order they were gathered.
    std::stable_sort(due.begin(), due.end(), [delta](const auto& a, const auto& b) {
        return delta >= 0.f ? a.first < b.first : a.first > b.first;
    });
    for (const auto& [at, e] : due) {
        AnimationEvent copy = *e;
        // The name goes into a copy because the controller's own events are const.
        copy.stateName = s.name;
        if (!FireEvent(copy))
            return false;
    }
    return true;
}

void Animator::Evaluate(float deltaTime) {
    // A NaN or infinite step would stay in the layer times for good, so it is dropped whole, and
    // pending requests wait for the next call.
    if (!controller_ || !std::isfinite(deltaTime))
        return;
    const float delta = deltaTime * speed_;
    for (int li = 0; li < layerCount(); ++li) {
        {
            LayerState& l = layers_[static_cast<size_t>(li)];
            if (l.pending.active) {
                const Pending p = l.pending;
                // Cleared before any handler runs, so a Play made from an event on this layer
                // survives until the next Evaluate. One aimed at a later layer is still applied in
                // this call.
                l.pending = {};
                const auto& states = controller_->layers[static_cast<size_t>(li)].states;
                if (!p.crossFade) {
                    const bool keep = std::isinf(p.time) && p.time < 0.f;
                    if (keep && l.current == p.state && l.next < 0) {
                        // Same state, time kept: nothing restarts.
                    } else {
                        // Asking to keep the time of a state that is not current, or while a fade
                        // runs, starts it from 0, as does NaN.
                        EnterState(l, p.state, keep || std::isnan(p.time) ? 0.f : p.time);
                    }
                } else {
                    const float destLength = states[static_cast<size_t>(p.state)].length;
                    // An offset of 0.5 s into a 2 s state becomes 0.25.
                    const float offset = p.timeInSeconds ? p.time / destLength : p.time;
                    const float seconds = p.fixed || l.current < 0
                                              ? p.duration
                                              : p.duration * states[static_cast<size_t>(l.current)].length;
                    if (!(seconds > 0.f) || l.current < 0) {
                        EnterState(l, p.state, offset);
                    } else {
                        // Replaces the target of any fade already running; the current state keeps
                        // playing from where it is.
                        l.next = p.state;
                        l.nextTime = offset;
                        l.nextFresh = true;
                        l.elapsed = 0.f;
                        l.duration = seconds;
                    }
                }
            }
            if (l.current < 0)
                continue;
        }
        float previous = layers_[static_cast<size_t>(li)].time;
        if (!AdvanceClip(li, false, delta))
            return; // destroyed or re-targeted by an event handler
        if (layers_[static_cast<size_t>(li)].next >= 0) {
            // Both states advance during a fade, so events of the outgoing state still fire
            // alongside those of the incoming one.
            if (!AdvanceClip(li, true, delta))
                return;
            LayerState& l = layers_[static_cast<size_t>(li)];
            // The fade runs on the animator's speed only, not on the speeds of the states; the
            // absolute value lets it finish during reverse playback too.
            l.elapsed += std::fabs(delta);
            if (l.elapsed >= l.duration) {
                l.current = l.next;
                l.time = l.nextTime;
                l.fresh = l.nextFresh;
                l.next = -1;
                l.elapsed = l.duration = 0.f;
                // The old value belonged to the state just left; comparing it with the new state's
                // time could report a loop crossing that never happened.
                previous = l.time;
            }
        }
        // A layer that just finished its fade is tested in the same step, while a transition
        // started here first advances on the next Evaluate.
        if (layers_[static_cast<size_t>(li)].next < 0)
            TestTransitions(li, previous);
    }
}

void Animator::Update() {
    Evaluate(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::OnDisable() {
    // Disabling just the component keeps its state; only an inactive object resets it. If an event
    // handler deactivates the object, the reset also ends the Evaluate in progress through
    // generation_.
    if (!keepStateOnDisable_ && !gameObject().activeInHierarchy())
        ResetState();
}

void Animator::Register(TypeRegistry& r) {
    r.Component<Animator>("Animator")
        .Property("controller", &Animator::controller, &Animator::SetController)
        .Codec(nullptr, [](const std::shared_ptr<const AnimatorController>& c,
                           JsonWriter&) { return detail::ResourcePathJson(c); })
        .Property("speed", &Animator::speed, &Animator::SetSpeed)
        .Property("updateMode", &Animator::updateMode, &Animator::SetUpdateMode)
        .Property("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable,
                  &Animator::SetKeepAnimatorStateOnDisable);
}

} // namespace engine
