#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace engine {

// Which component methods animation events call, by name. C++ has no reflection, so each class
// that receives events registers its methods once (next to its component registration):
//   AnimationEventRegistry::Register<MovementSound>("StepSoundEffect", &MovementSound::StepSoundEffect);
//   AnimationEventRegistry::Register<AnimationEffects>("StepEffect", &AnimationEffects::StepEffect); // (int)
// A method registered for a class also serves its subclasses. The table holds type facts only.
class AnimationEventRegistry {
public:
    // Registers a method without arguments.
    template <class T> static void Register(const std::string& function, void (T::*method)()) {
        Add<T>(function, [method](T& t, const AnimationEvent&) { (t.*method)(); });
    }
    // Registers a method taking the event's int argument.
    template <class T> static void Register(const std::string& function, void (T::*method)(int)) {
        Add<T>(function, [method](T& t, const AnimationEvent& e) { (t.*method)(e.intParameter); });
    }
    // Registers a method taking the event's float argument.
    template <class T> static void Register(const std::string& function, void (T::*method)(float)) {
        Add<T>(function, [method](T& t, const AnimationEvent& e) { (t.*method)(e.floatParameter); });
    }
    // Registers a method taking the event's string argument.
    template <class T>
    static void Register(const std::string& function, void (T::*method)(const std::string&)) {
        Add<T>(function, [method](T& t, const AnimationEvent& e) { (t.*method)(e.stringParameter); });
    }
    // Registers a method taking the whole event.
    template <class T>
    static void Register(const std::string& function, void (T::*method)(const AnimationEvent&)) {
        Add<T>(function, [method](T& t, const AnimationEvent& e) { (t.*method)(e); });
    }
    // Calls every method registered under the event's name that `target` has; true when one ran.
    static bool Dispatch(Component& target, const AnimationEvent& event);
    // True when some class registered `function`.
    static bool IsRegistered(const std::string& function);

private:
    using Invoker = std::function<bool(Component&, const AnimationEvent&)>;
    template <class T>
    static void Add(const std::string& function, std::function<void(T&, const AnimationEvent&)> fn) {
        AddInvoker(function, typeid(T).name(), [fn = std::move(fn)](Component& c, const AnimationEvent& e) {
            T* t = dynamic_cast<T*>(&c);
            if (t == nullptr)
                return false;
            fn(*t, e);
            return true;
        });
    }
    static void AddInvoker(const std::string& function, const char* typeKey, Invoker invoker);
};

} // namespace engine
