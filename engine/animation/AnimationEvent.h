#pragma once

#include <string>

namespace engine {

// A call to a method by name at a point of a state's clip.
struct AnimationEvent {
    // Normalised time of the clip (0..1) at which the event fires, once per loop.
    float time = 0.f;
    // Name of the method called on the behaviours of the animator's object.
    std::string functionName;
    // Arguments; the receiver picks the one its method takes.
    int intParameter = 0;
    float floatParameter = 0.f;
    std::string stringParameter;
    // Name of the state that raised it (filled in when raised).
    std::string stateName;
};

} // namespace engine
