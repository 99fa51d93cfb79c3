/*
 * Forwards a script's routines and timed calls to the current world, which holds them keyed by the
 * script, and delivers callbacks to the scripts of one object. Starting something without a world
 * logs an error, while stopping, cancelling and asking quietly do nothing or answer false.
 * Delivery first takes a snapshot of the object's scripts, then checks each one again just before
 * its call, because a callback may change the object under the loop.
 */
#include "engine/core/Script.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/detail/World.h"

#include <exception>
#include <memory>
#include <vector>

namespace engine {

// Pending routines and timed calls refer to this script, so they must go before it does. The world
// may already be gone at shutdown, hence the check.
Script::~Script() {
    if (auto* w = detail::CurrentWorld()) {
        w->StopAllRoutines(*this);
        w->CancelInvokes(*this, nullptr);
    }
}

RoutineHandle Script::StartRoutine(Routine routine) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr) {
        Log::Error("StartRoutine needs a running engine", this);
        return {};
    }
    return w->StartRoutine(*this, std::move(routine));
}

void Script::StopRoutine(RoutineHandle handle) {
    if (auto* w = detail::CurrentWorld())
        w->StopRoutine(*this, handle);
}

void Script::StopAllRoutines() {
    if (auto* w = detail::CurrentWorld())
        w->StopAllRoutines(*this);
}

void Script::Invoke(std::string name, float delay, std::function<void()> fn) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr || !fn) {
        // The parameter hides the name() method, so the object's name needs this->.
        Log::Error("Invoke(\"" + name + "\") on '" + this->name() + "' needs an engine and a function", this);
        return;
    }
    // A period of 0 with the repeat flag false makes this a one-shot call.
    w->AddInvoke(*this, std::move(name), delay, 0.f, false, std::move(fn));
}

void Script::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr || !fn) {
        Log::Error("InvokeRepeating(\"" + name + "\") on '" + this->name() +
                       "' needs an engine and a function",
                   this);
        return;
    }
    // A zero or negative period would call every frame forever; the mobile engine refuses it too.
    if (!(rate > 0.f)) {
        // The negated comparison also catches NaN, which `rate <= 0` would let through.
        Log::Error("InvokeRepeating(\"" + name + "\") on '" + this->name() +
                       "': the repeat rate must be positive",
                   this);
        return;
    }
    w->AddInvoke(*this, std::move(name), delay, rate, true, std::move(fn));
}

void Script::CancelInvoke(std::string_view name) {
    // The world takes a pointer to the name so that null can mean every call of this script, as
    // the overload without arguments uses it.
    if (auto* w = detail::CurrentWorld())
        w->CancelInvokes(*this, &name);
}

void Script::CancelInvoke() {
    if (auto* w = detail::CurrentWorld())
        w->CancelInvokes(*this, nullptr);
}

bool Script::IsInvoking(std::string_view name) const {
    auto* w = detail::CurrentWorld();
    return w != nullptr && w->IsInvoking(*this, &name);
}

bool Script::IsInvoking() const {
    auto* w = detail::CurrentWorld();
    return w != nullptr && w->IsInvoking(*this, nullptr);
}

namespace {

// A script found when a send starts, with its id: the address alone may be reused by a component
// made in an earlier callback.
struct Recipient {
    Script* script;
    int32_t id;
};

// Compares addresses before touching r.script, which may dangle by now; just a pointer found among
// the live components is dereferenced for its id.
bool StillAttached(const GameObject& object, const Recipient& r) {
    for (size_t i = 0; i < object.componentCount(); ++i)
        if (object.componentAt(i) == r.script)
            return r.script->GetInstanceID() == r.id;
    return false;
}

} // namespace

// Takes the callable as a plain function pointer plus context, so the template in the header stays
// thin and nothing is allocated for it. `ctx` has to live just for this call.
void Script::SendToScriptsImpl(GameObject& object, std::string_view callback, ScriptFn fn, void* ctx) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr || object.isTemplate())
        return;
    // Scripts attached when the send starts; callbacks may add or destroy components, even the
    // object, so each later one is checked before it is called.
    constexpr size_t kInline = 16;
    Recipient inlineRecipients[kInline];
    std::vector<Recipient> spilled;
    size_t count = 0;
    for (size_t i = 0; i < object.componentCount(); ++i) {
        auto* s = detail::FastCast<Script>(object.componentAt(i));
        if (s == nullptr)
            continue;
        if (count < kInline) {
            inlineRecipients[count] = {s, s->GetInstanceID()};
        } else {
            // The 17th script moves delivery to the heap: the 16 inline entries are copied once,
            // then it and later ones are appended, so `spilled` holds the full list in component
            // order.
            if (spilled.empty())
                spilled.assign(inlineRecipients, inlineRecipients + kInline);
            spilled.push_back({s, s->GetInstanceID()});
        }
        ++count;
    }
    if (count == 0)
        return;
    const Recipient* recipients = count <= kInline ? inlineRecipients : spilled.data();
    std::shared_ptr<detail::LifeCell> objectCell;
    // The shared cell outlives the object and its pointer reads null once the object is gone. A
    // single recipient needs no cell, as no earlier callback could have destroyed anything.
    if (count > 1)
        objectCell = object.lifeCell();
    for (size_t k = 0; k < count; ++k) {
        const Recipient& r = recipients[k];
        // The order matters: k > 0 guards the unset cell, and the cell is tested before `object`
        // is used.
        if (k > 0 && (objectCell->object == nullptr || !StillAttached(object, r)))
            continue;
        Script& s = *r.script;
        // Tested at call time, so a script disabled by an earlier callback is passed over.
        if (!s.isActiveAndEnabled() || !s.isAwake())
            continue;
        // Guarded one by one, so an exception from one script does not keep the rest from being
        // called.
        RunGuarded(callback, &s, [&] { fn(ctx, s); });
    }
}

} // namespace engine
