/*
 * Builds animator controllers from JSON and prunes them until their state and parameter references
 * resolve. Load reads a file into text, FromJsonText parses it, FromJson copies the members into
 * structs, and Validate then checks names across the result. Reading checks the shape of each
 * member, while name lookups wait for Validate, because a transition may name a state that appears
 * later in the document. Problems are appended to one shared list of messages and rarely stop the
 * work: the bad value or entry is skipped and the rest is kept. A null result therefore means that
 * no controller could be built, whereas a non-null one may still come with messages.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

// Reads one optional member, reporting a value of the wrong type and keeping the default.
template <class T>
void Read(const json& obj, const char* key, T& out, const std::string& where,
          std::vector<std::string>& errors) {
    // An explicit null counts as absent, so neither case is reported and `out` keeps the value the
    // caller put in it.
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>)
        ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        ok = it->is_string();
    else
        ok = it->is_number();
    if (!ok) {
        errors.push_back(where + ": \"" + key + "\" has the wrong type (" + it->type_name() + ")");
        return;
    }
    // The check above accepts any JSON number for both int and float members, so 2.7 read into an
    // int is truncated to 2. Strings and booleans are never converted to numbers.
    out = it->get<T>();
}

// Returns null both for a missing array and for a member of another type; just the second adds a
// message. The pointer refers into `obj`, so it is valid only while that document is alive and
// unchanged.
const json* Array(const json& obj, const char* key, const std::string& where,
                  std::vector<std::string>& errors) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return nullptr;
    if (!it->is_array()) {
        errors.push_back(where + ": \"" + key + "\" must be an array");
        return nullptr;
    }
    return &*it;
}

// Matches the exact spelling, including case: "ifNot" is known, "ifnot" is not. On failure `mode`
// is left untouched and the caller has to act on the false result.
bool ParseMode(const std::string& text, AnimatorConditionMode& mode) {
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, value] : kModes)
        if (text == name) {
            mode = value;
            return true;
        }
    return false;
}

// Returns false when the transition as a whole must be discarded. A plain member of the wrong type
// is milder: Read reports it, the default stays and the transition survives.
bool ReadTransition(const json& j, AnimatorStateTransition& t, const std::string& where,
                    std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back(where + ": must be an object");
        return false;
    }
    Read(j, "to", t.destinationState, where, errors);
    Read(j, "hasExitTime", t.hasExitTime, where, errors);
    Read(j, "exitTime", t.exitTime, where, errors);
    Read(j, "duration", t.duration, where, errors);
    Read(j, "fixedDuration", t.hasFixedDuration, where, errors);
    Read(j, "offset", t.offset, where, errors);
    Read(j, "canTransitionToSelf", t.canTransitionToSelf, where, errors);
    if (const json* conditions = Array(j, "conditions", where, errors)) {
        for (size_t i = 0; i < conditions->size(); ++i) {
            const json& c = (*conditions)[i];
            const std::string cw = where + ".conditions[" + std::to_string(i) + "]";
            if (!c.is_object()) {
                errors.push_back(cw + ": must be an object");
                return false;
            }
            AnimatorCondition cond;
            // Used when the condition gives no mode, so {"parameter": "jump"} alone tests whether
            // a bool is true or a trigger is set.
            std::string mode = "if";
            Read(c, "parameter", cond.parameter, cw, errors);
            Read(c, "mode", mode, cw, errors);
            Read(c, "threshold", cond.threshold, cw, errors);
            if (!ParseMode(mode, cond.mode)) {
                // A condition we cannot read would silently widen the transition: drop it whole.
                errors.push_back(cw + ": unknown mode \"" + mode + "\"");
                return false;
            }
            t.conditions.push_back(std::move(cond));
        }
    }
    return true;
}

// Appends in document order, which matters because the animator tests transitions in order and
// starts the first that holds. Entries that ReadTransition rejects leave no gap, so an index in a
// message is the position in the JSON array and may differ from the position in `out`.
void ReadTransitions(const json& owner, const char* key, std::vector<AnimatorStateTransition>& out,
                     const std::string& where, std::vector<std::string>& errors) {
    if (const json* list = Array(owner, key, where, errors))
        for (size_t i = 0; i < list->size(); ++i) {
            AnimatorStateTransition t;
            if (ReadTransition((*list)[i], t, where + "." + key + "[" + std::to_string(i) + "]", errors))
                out.push_back(std::move(t));
        }
}

// Decides which tests make sense for a parameter type; Validate drops transitions that fail it.
// Floats have no equality test, and a trigger can only be tested for being set.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (type) {
    case T::Bool:
        return mode == M::If || mode == M::IfNot;
    case T::Trigger:
        return mode == M::If;
    case T::Float:
        return mode == M::Greater || mode == M::Less;
    case T::Int:
        return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    }
    // Reached only by a type value outside the enumerators handled above; such a parameter fits no
    // mode.
    return false;
}

} // namespace

// Linear search returning the first exact match, or -1. Validate calls it after removing
// duplicates, when a name has at most one match; the index holds only until `parameters` changes.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j,
                                                                 std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back("controller: must be a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    Read(j, "name", c->name, "controller", errors);
    // The name is read first so that later messages about the whole controller can carry it.
    const std::string root = c->name.empty() ? std::string("controller") : "controller '" + c->name + "'";

    if (const json* params = Array(j, "parameters", root, errors))
        for (size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) {
                errors.push_back(where + ": must be an object");
                continue;
            }
            AnimatorControllerParameter param;
            std::string type;
            Read(p, "name", param.name, where, errors);
            Read(p, "type", type, where, errors);
            // The type decides which default is read and how strictly: "default": 1 suits a float
            // or an int, but for a bool it is reported and the built-in default stays. A trigger's
            // default is not read at all. A missing type leaves the string empty and falls through
            // to the unknown-type branch.
            if (type == "float") {
                param.type = AnimatorControllerParameterType::Float;
                Read(p, "default", param.defaultFloat, where, errors);
            } else if (type == "int") {
                param.type = AnimatorControllerParameterType::Int;
                Read(p, "default", param.defaultInt, where, errors);
            } else if (type == "bool") {
                param.type = AnimatorControllerParameterType::Bool;
                Read(p, "default", param.defaultBool, where, errors);
            } else if (type == "trigger") {
                param.type = AnimatorControllerParameterType::Trigger;
            } else {
                errors.push_back(where + " '" + param.name + "': unknown type \"" + type + "\"");
                continue;
            }
            c->parameters.push_back(std::move(param));
        }

    // Looked up directly instead of through Array because layers are mandatory: absent, null or
    // not an array all end the load here. An empty array passes and is reported by Validate.
    const auto layersIt = j.find("layers");
    if (layersIt == j.end() || !layersIt->is_array()) {
        errors.push_back(root + ": \"layers\" must be an array");
        return nullptr;
    }
    for (size_t li = 0; li < layersIt->size(); ++li) {
        const json& l = (*layersIt)[li];
        const std::string where = "layers[" + std::to_string(li) + "]";
        if (!l.is_object()) {
            errors.push_back(where + ": must be an object");
            continue;
        }
        AnimatorControllerLayer layer;
        Read(l, "name", layer.name, where, errors);
        Read(l, "weight", layer.defaultWeight, where, errors);
        Read(l, "defaultState", layer.defaultState, where, errors);
        // Built after the name has been read, so messages about the layer's contents show both
        // index and name.
        const std::string lw = where + " '" + layer.name + "'";
        if (const json* states = Array(l, "states", lw, errors))
            for (size_t si = 0; si < states->size(); ++si) {
                const json& s = (*states)[si];
                const std::string sw = lw + ".states[" + std::to_string(si) + "]";
                if (!s.is_object()) {
                    errors.push_back(sw + ": must be an object");
                    continue;
                }
                AnimatorState state;
                Read(s, "name", state.name, sw, errors);
                Read(s, "tag", state.tag, sw, errors);
                Read(s, "length", state.length, sw, errors);
                Read(s, "speed", state.speed, sw, errors);
                Read(s, "speedParameter", state.speedParameter, sw, errors);
                Read(s, "loop", state.loop, sw, errors);
                // Labels nest as the reader descends, giving for example "layers[0]
                // 'Base'.states[2] 'Run'.transitions[1].conditions[0]" in front of a message about
                // one condition.
                const std::string stw = sw + " '" + state.name + "'";
                ReadTransitions(s, "transitions", state.transitions, stw, errors);
                if (const json* events = Array(s, "events", stw, errors))
                    for (size_t ei = 0; ei < events->size(); ++ei) {
                        const json& e = (*events)[ei];
                        const std::string ew = stw + ".events[" + std::to_string(ei) + "]";
                        if (!e.is_object()) {
                            errors.push_back(ew + ": must be an object");
                            continue;
                        }
                        AnimationEvent ev;
                        Read(e, "time", ev.time, ew, errors);
                        Read(e, "function", ev.functionName, ew, errors);
                        Read(e, "int", ev.intParameter, ew, errors);
                        Read(e, "float", ev.floatParameter, ew, errors);
                        Read(e, "string", ev.stringParameter, ew, errors);
                        // Events keep their document order. Validate does not examine them, so
                        // times and function names stay as read here.
                        state.events.push_back(std::move(ev));
                    }
                layer.states.push_back(std::move(state));
            }
        ReadTransitions(l, "anyStateTransitions", layer.anyStateTransitions, lw, errors);
        c->layers.push_back(std::move(layer));
    }
    // Must come last, since it needs the complete parameter and state lists. The controller is
    // returned even if this adds messages, so callers should test the pointer to learn whether one
    // was built.
    c->Validate(errors);
    return c;
}

// Turns an AssetError from parsing into one message and a null result; other exceptions pass
// through to the caller.
std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text,
                                                                     std::vector<std::string>& errors) {
    json j;
    try {
        j = JsonDocument::Parse(text, "controller");
    } catch (const AssetError& e) {
        errors.push_back(e.what());
        return nullptr;
    }
    return FromJson(j, errors);
}

// Logs the collected messages itself, each prefixed with the path, because its caller receives no
// error list. Null means the file could not be opened, its text could not be parsed, or FromJson
// refused it.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> errors;
    std::shared_ptr<AnimatorController> c;
    if (!in) {
        errors.push_back("cannot be read");
    } else {
        std::stringstream buffer;
        buffer << in.rdbuf();
        c = FromJsonText(buffer.str(), errors);
    }
    for (const std::string& e : errors)
        Log::Error("Animator controller " + path + ": " + e);
    return c;
}

// Works in dependency order: parameters first, then each layer's states, then the transitions that
// refer to both. Entries are removed or repaired in place, and the order of the survivors is
// unchanged.
void AnimatorController::Validate(std::vector<std::string>& errors) {
    {
        std::set<std::string> seen;
        std::vector<AnimatorControllerParameter> kept;
        for (auto& p : parameters) {
            if (p.name.empty()) {
                errors.push_back("parameter without a name");
                continue;
            }
            // The insert both tests and records the name. The set holds its own copy, so moving
            // `p` away below does not disturb later duplicate checks.
            if (!seen.insert(p.name).second) {
                errors.push_back("parameter '" + p.name + "' is declared twice; the first is kept");
                continue;
            }
            kept.push_back(std::move(p));
        }
        // From here on FindParameter sees the cleaned list, which the speed-parameter and
        // condition checks below depend on.
        parameters = std::move(kept);
    }
    if (layers.empty())
        errors.push_back("controller has no layers");
    for (auto& layer : layers) {
        const std::string lw = "layer '" + layer.name + "'";
        std::set<std::string> names;
        std::vector<AnimatorState> kept;
        for (auto& s : layer.states) {
            // An empty name short-circuits before the insert, and a state that gets past this test
            // is always kept. `names` therefore ends up holding exactly the names of the surviving
            // states.
            if (s.name.empty() || !names.insert(s.name).second) {
                errors.push_back(lw + ": state '" + s.name + "' is unnamed or declared twice; left out");
                continue;
            }
            // Written as a negated comparison so that NaN is caught along with 0 and negative
            // lengths. The length is repaired instead of dropping the state, so transitions
            // leading to it stay valid.
            if (!(s.length > 0.f)) {
                errors.push_back(lw + " state '" + s.name + "': length must be above 0; 1 s is used");
                s.length = 1.f;
            }
            if (!s.speedParameter.empty()) {
                const int p = FindParameter(s.speedParameter);
                if (p < 0 ||
                    parameters[static_cast<size_t>(p)].type != AnimatorControllerParameterType::Float) {
                    errors.push_back(lw + " state '" + s.name + "': speed parameter '" + s.speedParameter +
                                     "' is not a Float parameter; ignored");
                    s.speedParameter.clear();
                }
            }
            kept.push_back(std::move(s));
        }
        layer.states = std::move(kept);
        if (layer.states.empty())
            errors.push_back(lw + " has no states");
        // An empty default state is accepted silently; an unknown one is reported and reset to
        // that same empty form.
        if (!layer.defaultState.empty() && !names.count(layer.defaultState)) {
            errors.push_back(lw + ": default state '" + layer.defaultState +
                             "' does not exist; the first state is used");
            layer.defaultState.clear();
        }
        // Removes the transitions that cannot be used. It compares destinations with this layer's
        // `names`, so a transition cannot lead to a state that exists only in another layer.
        auto check = [&](std::vector<AnimatorStateTransition>& list, const std::string& where) {
            std::erase_if(list, [&](const AnimatorStateTransition& t) {
                if (!names.count(t.destinationState)) {
                    errors.push_back(where + ": transition to unknown state '" + t.destinationState +
                                     "' left out");
                    return true;
                }
                // With neither a condition nor an exit time, nothing would hold the transition
                // back.
                if (t.conditions.empty() && !t.hasExitTime) {
                    errors.push_back(where + ": transition to '" + t.destinationState +
                                     "' has neither conditions nor an exit time; left out");
                    return true;
                }
                // One bad condition discards the whole transition. If "speed above 0.1" and an
                // unknown "armed" were both required, dropping just the second would let speed
                // alone start it.
                for (const auto& cond : t.conditions) {
                    const int p = FindParameter(cond.parameter);
                    if (p < 0) {
                        errors.push_back(where + ": transition to '" + t.destinationState +
                                         "' tests unknown parameter '" + cond.parameter + "'; left out");
                        return true;
                    }
                    const auto type = parameters[static_cast<size_t>(p)].type;
                    if (!ModeFits(cond.mode, type)) {
                        errors.push_back(where + ": transition to '" + t.destinationState + "' tests " +
                                         ToString(type) + " parameter '" + cond.parameter +
                                         "' with a mode that does not apply; left out");
                        return true;
                    }
                }
                return false;
            });
        };
        // Runs after the state loop has finished, when `names` is complete; checking inside that
        // loop would reject a transition from the first state to the second.
        for (auto& s : layer.states)
            check(s.transitions, lw + " state '" + s.name + "'");
        check(layer.anyStateTransitions, lw + " any state");
    }
}

} // namespace engine
