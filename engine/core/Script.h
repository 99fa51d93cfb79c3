#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Collider;
class Collision;

// Base of game and SDK components: the lifecycle (from Component), application and contact
// callbacks, timed routines and timed calls by name.
//
// Rules the frame loop keeps:
// - Routines belong to their script: they stop when it is destroyed or its object is
//   deactivated, not when the script is merely disabled (like the mobile engine). Starting one
//   on an inactive object is refused with an error.
// - Timed calls (Invoke) run on game time and keep going while the object is inactive or the
//   script disabled; they are cancelled only by CancelInvoke or destruction (like the mobile
//   engine). A zero delay runs on the next frame, never inside the call.
// - Contact and visibility callbacks reach only active and enabled scripts.
// - Quit, pause and focus reach every woken script on an object active in the hierarchy.
// - Exceptions out of any callback, routine or timed call are logged as errors naming the
//   component's type and object, and the frame goes on.
class Script : public Behaviour {
public:
    ~Script() override;

    // Application callbacks.
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Contact callbacks, raised by physics for active and enabled scripts.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Visibility callbacks, raised by rendering.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Starts a routine owned by this script; runs it up to its first suspension point.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this script (safe from inside it: its frame goes at its next wait).
    void StopRoutine(RoutineHandle handle);
    // Stops every routine of this script.
    void StopAllRoutines();

    // Calls `fn` once after `delay` seconds of game time.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    // Calls `fn` after `delay`, then every `rate` seconds of game time; a rate <= 0 is refused.
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    // Cancels the pending calls named `name`.
    void CancelInvoke(std::string_view name);
    // Cancels every pending call of this script.
    void CancelInvoke();
    // True when a call named `name` is pending.
    bool IsInvoking(std::string_view name) const;
    // True when any call of this script is pending.
    bool IsInvoking() const;

    // Calls `fn(Script&)` on each active and enabled Script of `object` (those attached when the
    // call starts and still there), catching and logging exceptions under `callback` (e.g.
    // "OnTriggerEnter"); physics and rendering raise their callbacks so.
    template <class F> static void SendToScripts(GameObject& object, std::string_view callback, F&& fn) {
        SendToScriptsImpl(object, callback, &CallScript<std::remove_reference_t<F>>,
                          const_cast<void*>(static_cast<const void*>(&fn)));
    }

protected:
    Script() = default;
private:
    using ScriptFn = void (*)(void*, Script&);
    template <class F> static void CallScript(void* f, Script& s) { (*static_cast<F*>(f))(s); }
    static void SendToScriptsImpl(GameObject& object, std::string_view callback, ScriptFn fn, void* ctx);
};

} // namespace engine
