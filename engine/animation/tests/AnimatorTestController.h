/*
 * Holds one controller as JSON text and the function that parses it, so that the animator tests
 * share known states, lengths and parameters. The tests' expected numbers are worked out from this
 * text: Idle's event at 0.5 of 2 s falls at 1 s, Jump's at 0.8 of 0.5 s falls at 0.4 s. Run is
 * listed before Idle, so starting in Idle depends on "defaultState" and not on the order.
 */
#pragma once

#include "engine/animation/AnimatorController.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

// A small runner controller: idle/run on "Moving", any-state jump and win triggers, a jump that
// returns to idle at its end, events on idle and jump, and an upper layer with a dodge.
inline const char* kRunnerJson = R"({
  "name": "Runner",
  "parameters": [
    {"name": "Moving", "type": "bool"},
    {"name": "SlideBlend", "type": "float", "default": 0.25},
    {"name": "Combo", "type": "int", "default": 2},
    {"name": "IsCop", "type": "bool", "default": true},
    {"name": "Jump", "type": "trigger"},
    {"name": "Win", "type": "trigger"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Run", "length": 1.0,
        "transitions": [{"to": "Idle", "conditions": [{"parameter": "Moving", "mode": "ifNot"}]}]},
       {"name": "Idle", "length": 2.0, "tag": "Calm",
        "events": [{"time": 0.5, "function": "StepEffect", "int": 1}],
        "transitions": [{"to": "Run", "duration": 0.25,
                         "conditions": [{"parameter": "Moving", "mode": "if"}]}]},
       {"name": "Jump", "length": 0.5, "loop": false,
        "events": [{"time": 0.8, "function": "JumpSoundEffect"}],
        "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1.0}]},
       {"name": "Win", "length": 1.0, "loop": false},
       {"name": "PrepareSliding", "length": 1.0}
     ],
     "anyStateTransitions": [
       {"to": "Jump", "canTransitionToSelf": false, "conditions": [{"parameter": "Jump", "mode": "if"}]},
       {"to": "Win", "conditions": [{"parameter": "Win", "mode": "if"}]}
     ]},
    {"name": "Upper", "weight": 0.5,
     "states": [{"name": "Empty"}, {"name": "DodgeLeft", "length": 0.5, "loop": false}]}
  ]
})";

// Parses the text anew on each call. Any reported error gives null, even if a controller was
// built, so a mistake in the JSON shows in the caller's null check and not as odd values later.
inline std::shared_ptr<const AnimatorController> RunnerController() {
    std::vector<std::string> errors;
    auto c = AnimatorController::FromJsonText(kRunnerJson, errors);
    return errors.empty() ? c : nullptr;
}

} // namespace engine::test
