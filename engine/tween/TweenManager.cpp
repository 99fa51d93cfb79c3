/*
 * Owns the running tweens in one list and advances them in creation order. Nodes enter through
 * Adopt and leave in two steps: they are first marked killed or given a parent, and Compact erases
 * them later, so the update, the kills and the queries all skip such entries. Callbacks can call
 * back into the manager during an update, which is why kills made then leave the erasing to the
 * update itself.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/detail/SequenceNode.h"
#include "engine/tween/detail/ValueTweener.h"

#include <algorithm>

namespace engine {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    for (auto& n : active_)
        n->Kill(false);
}

TweenManager* TweenManager::Current() {
    Engine* engine = Engine::Current();
    if (engine == nullptr)
        return nullptr;
    if (auto* manager = engine->GetSystem<TweenManager>())
        return manager;
    return engine->AddSystem(std::make_unique<TweenManager>());
}

void TweenManager::PostLateUpdate() {
    Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenManager::Shutdown() {
    // Set before any node is killed so Adopt refuses newcomers; the list is moved out so the loop
    // below walks a vector nothing else can reach.
    shutDown_ = true;
    auto dropped = std::move(active_);
    active_.clear();
    for (auto& n : dropped)
        n->Kill(false);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    // Index loop: callbacks may add tweens, which then start in this same update.
    for (size_t i = 0; i < active_.size(); ++i) {
        // Holds its own reference, because a callback that adds a tween can reallocate the vector
        // and one that shuts the manager down empties it.
        std::shared_ptr<detail::TweenNode> node = active_[i];
        if (node->killed || node->parent != nullptr)
            continue;
        // Checked before the paused test, so a paused tween whose target is gone is dropped as
        // well.
        if (node->TargetLost()) {
            node->Kill(false);
            continue;
        }
        if (!node->playing)
            continue;
        // The first visit passes 0, so a tween made during a 0.1 s frame does not lose that 0.1 s.
        // A tween paused before its first visit keeps fresh set and gets the zero step once it
        // plays.
        const float dt = node->fresh ? 0.f : (node->unscaled ? unscaledDeltaTime : deltaTime);
        node->fresh = false;
        // A throw that escaped here would leave updating_ set and skip Compact, so Advance runs
        // guarded and the loop goes on.
        RunGuarded("tween update", node->target.GetObject(), [&] { node->Advance(dt); });
        node->AutoKillIfDone();
    }
    updating_ = false;
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(active_, [](const auto& n) { return n->killed || n->parent != nullptr; });
}

Tween TweenManager::Adopt(std::shared_ptr<detail::TweenNode> node) {
    if (shutDown_ || !node)
        return {};
    node->manager = this;
    Tween handle(node);
    active_.push_back(std::move(node));
    return handle;
}

template <class T>
Tween TweenManager::To(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                       float duration) {
    if (!getter || !setter) {
        Log::Error("Tween: a value tween needs a getter and a setter");
        return {};
    }
    auto node = std::make_shared<detail::ValueTweener<T>>();
    node->getter = std::move(getter);
    node->setter = std::move(setter);
    node->end = end;
    node->duration = duration > 0.f ? duration : 0.f;
    return Adopt(std::move(node));
}

template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, const float&,
                                       float);
template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, const int&, float);
template Tween TweenManager::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                         const Vector2&, float);
template Tween TweenManager::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                         const Vector3&, float);
template Tween TweenManager::To<Vector4>(std::function<Vector4()>, std::function<void(Vector4)>,
                                         const Vector4&, float);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, const Color&,
                                       float);
template Tween TweenManager::To<Quaternion>(std::function<Quaternion()>, std::function<void(Quaternion)>,
                                            const Quaternion&, float);

Sequence TweenManager::NewSequence() {
    if (shutDown_)
        return {};
    auto node = std::make_shared<detail::SequenceNode>();
    Sequence handle(node);
    Adopt(std::move(node));
    return handle;
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback, bool realTime) {
    Sequence seq = NewSequence();
    // The sequence holds nothing but an interval, so its completion is the moment the callback is
    // due. Killing it without completing drops the call.
    seq.AppendInterval(delay).OnComplete(std::move(callback)).SetUpdate(realTime);
    return seq;
}

template <class Pred> int TweenManager::KillWhere(Pred pred, bool complete) {
    // A copy: kill callbacks may create or kill tweens.
    const auto snapshot = active_;
    int count = 0;
    for (const auto& n : snapshot) {
        // Tested at each step because callbacks of an earlier kill may have killed this node
        // already. Tweens those callbacks create are not in the snapshot and survive, even in
        // KillAll.
        if (n->killed || n->parent != nullptr || !pred(*n))
            continue;
        if (complete)
            n->Complete();
        n->Kill(true);
        ++count;
    }
    // Erasing during an update would shift the indices: with i at 2, removing entry 0 moves entry
    // 3 to slot 2, and the loop goes on to 3 without visiting it. Update compacts at its end
    // instead.
    if (!updating_)
        Compact();
    return count;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    const int32_t id = target.GetInstanceID();
    return KillWhere([id](const detail::TweenNode& n) { return n.hasTarget && n.targetId == id; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // The view is still compared after kill callbacks have run, so the text behind it must outlive
    // the whole call. Tweens without an id never match.
    return KillWhere([id](const detail::TweenNode& n) { return !n.id.empty() && n.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const detail::TweenNode&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object& target) const {
    const int32_t id = target.GetInstanceID();
    return std::any_of(active_.begin(), active_.end(), [id](const auto& n) {
        return !n->killed && n->parent == nullptr && n->hasTarget && n->targetId == id;
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [](const auto& n) { return !n->killed && n->parent == nullptr; }));
}

} // namespace engine
