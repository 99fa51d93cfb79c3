#include "engine/animation/AnimationEventRegistry.h"

#include <map>
#include <vector>

namespace engine {

namespace {
struct Entry {
    std::string typeKey;
    std::function<bool(Component&, const AnimationEvent&)> invoke;
};
// Type facts, like the component registry: filled at start-up, never per object.
std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}
} // namespace

void AnimationEventRegistry::AddInvoker(const std::string& function, const char* typeKey, Invoker invoker) {
    auto& entries = Table()[function];
    for (auto& e : entries)
        if (e.typeKey == typeKey) {
            e.invoke = std::move(invoker); // registering again replaces, so repeated set-up is harmless
            return;
        }
    entries.push_back({typeKey, std::move(invoker)});
}

bool AnimationEventRegistry::Dispatch(Component& target, const AnimationEvent& event) {
    const auto it = Table().find(event.functionName);
    if (it == Table().end())
        return false;
    bool handled = false;
    // Copy: a handler may register more methods while we iterate.
    const std::vector<Entry> entries = it->second;
    const auto life = target.lifeCell(); // a handler may destroy the target
    for (const Entry& e : entries) {
        if (life->object == nullptr)
            break;
        handled = e.invoke(target, event) || handled;
    }
    return handled;
}

bool AnimationEventRegistry::IsRegistered(const std::string& function) {
    return Table().count(function) > 0;
}

} // namespace engine
