#include "engine/core/Script.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/detail/World.h"

namespace engine {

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
        Log::Error("Invoke(\"" + name + "\") on '" + GetName() + "' needs an engine and a function", this);
        return;
    }
    w->AddInvoke(*this, std::move(name), delay, 0.f, false, std::move(fn));
}

void Script::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr || !fn) {
        Log::Error("InvokeRepeating(\"" + name + "\") on '" + GetName() + "' needs an engine and a function",
                   this);
        return;
    }
    // A zero or negative period would call every frame forever; the mobile engine refuses it too.
    if (!(rate > 0.f)) {
        Log::Error("InvokeRepeating(\"" + name + "\") on '" + GetName() +
                       "': the repeat rate must be positive",
                   this);
        return;
    }
    w->AddInvoke(*this, std::move(name), delay, rate, true, std::move(fn));
}

void Script::CancelInvoke(std::string_view name) {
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

void Script::SendToScripts(GameObject& object, std::string_view callback,
                           const std::function<void(Script&)>& fn) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr || object.IsTemplate())
        return;
    std::vector<detail::LiveComponent> targets;
    for (size_t i = 0; i < object.componentCount(); ++i)
        if (auto* s = dynamic_cast<Script*>(object.componentAt(i)))
            targets.push_back({s, s->lifeCell()});
    for (auto& e : targets) {
        auto* s = static_cast<Script*>(e.component);
        if (e.alive() && s->isActiveAndEnabled() && s->IsAwake())
            RunGuarded(callback, s, [&] { fn(*s); });
    }
}

} // namespace engine
