#pragma once

#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The data an Animator runs: parameters and layers of states. Shared, read-only, by every
// animator that uses it.
//
// JSON format (every key but "layers" and the names is optional):
//   { "name": "Runner",
//     "parameters": [ { "name": "Moving", "type": "bool", "default": false },
//                     { "name": "RunAnim", "type": "float", "default": 0.5 },
//                     { "name": "Jump", "type": "trigger" } ],          // float | int | bool | trigger
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//                   "states": [ { "name": "Idle", "length": 2.0, "speed": 1, "loop": true,
//                                 "tag": "", "speedParameter": "",
//                                 "events": [ { "time": 0.5, "function": "StepEffect",
//                                               "int": 0, "float": 0, "string": "" } ],
//                                 "transitions": [ <transition> ] } ],
//                   "anyStateTransitions": [ <transition> ] } ] }
//   <transition>: { "to": "Run", "hasExitTime": false, "exitTime": 1, "duration": 0.25,
//                   "fixedDuration": true, "offset": 0, "canTransitionToSelf": true,
//                   "conditions": [ { "parameter": "Moving", "mode": "if", "threshold": 0 } ] }
//   condition modes: if, ifNot (bool; "if" also for triggers), greater, less (float, int),
//   equals, notEqual (int).
// A bad element (unknown state or parameter, wrong mode for the parameter's type, a duplicate
// name, a transition with neither conditions nor exit time, a wrong value type) is reported and
// left out; the rest of the controller still loads.
class AnimatorController {
public:
    // Name for messages.
    std::string name;
    // Declared parameters.
    std::vector<AnimatorControllerParameter> parameters;
    // Layers; the first is the base layer.
    std::vector<AnimatorControllerLayer> layers;

    // Reads a controller from JSON. Returns nullptr when the document is unusable as a whole;
    // every problem goes to `errors` (as "where: what").
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        std::vector<std::string>& errors);
    // Parses `text` and reads it; a syntax error is reported like any other.
    static std::shared_ptr<AnimatorController> FromJsonText(std::string_view text,
                                                            std::vector<std::string>& errors);
    // Loads a file, logging each problem as an error that names the file. nullptr when unusable.
    static std::shared_ptr<AnimatorController> Load(const std::string& path);

    // Drops elements that reference missing states or parameters or misuse them (see above).
    void Validate(std::vector<std::string>& errors);
    // Index of the parameter named `name`, or -1.
    int FindParameter(std::string_view name) const;
};

} // namespace engine
