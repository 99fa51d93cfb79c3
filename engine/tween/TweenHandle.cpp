/*
 * Forwards the chained options, controls and queries of a tween handle to the node behind it, for
 * plain tweens and sequences alike. A handle holds the node weakly, so it never extends the
 * tween's life, but shares ownership of the fate record, so whether the tween is active or
 * completed can be answered after the node is gone. Calls that touch the node lock it through Live
 * first and skip the work when that fails.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenNode.h"

#include <limits>

namespace engine {

namespace {
// Options that change a child's length would leave its sequence's layout wrong.
bool RefuseWhenNested(const detail::TweenNode& node, const char* option) {
    if (node.parent == nullptr)
        return false;
    Log::Warning(std::string("Tween: ") + option + " ignored on a tween inside a sequence");
    return true;
}
} // namespace

template <class Self>
TweenHandle<Self>::TweenHandle(const std::shared_ptr<detail::TweenNode>& node)
    : node_(node), fate_(node ? node->fate : nullptr) {}

// The returned pointer keeps the node in memory for the whole call, even if a callback run by that
// call kills the tween and its manager drops it. A killed node still counts as dead here, since
// the manager's list can hold it until the next compaction.
template <class Self> std::shared_ptr<detail::TweenNode> TweenHandle<Self>::Live() const {
    auto n = node_.lock();
    return n && !n->killed ? n : nullptr;
}

template <class Self> Self& TweenHandle<Self>::SetDelay(float seconds) {
    // Live is tested first, so a dead handle neither dereferences the node nor logs the nesting
    // warning. A negative or NaN delay fails the comparison and becomes 0.
    if (auto n = Live(); n && !RefuseWhenNested(*n, "SetDelay"))
        n->delay = seconds > 0.f ? seconds : 0.f;
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    if (auto n = Live(); n && !RefuseWhenNested(*n, "SetLoops")) {
        // Any negative count becomes -1 (endless) and 0 becomes a single cycle: -5 is stored as
        // -1, 0 as 1 and 3 as 3.
        n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        n->loopType = type;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (auto n = Live()) {
        n->ease = ease;
        // Clears what an earlier SetEase left behind, so no old function or parameter stays beside
        // the new ease.
        n->customEase = nullptr;
        n->hasEaseParameter = false;
        n->easePeriod = 0.f;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto n = Live()) {
        n->ease = ease;
        n->customEase = nullptr;
        n->hasEaseParameter = true;
        n->easeParameter = overshootOrAmplitude;
        n->easePeriod = period;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetEase(std::function<float(float)> ease) {
    if (auto n = Live()) {
        n->customEase = std::move(ease);
        // Without this, an empty function would leave the previously set ease in the node.
        if (!n->customEase)
            n->ease = Ease::Linear;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetEase(const EaseCurve& curve) {
    if (curve.empty()) {
        Log::Warning("Tween: an ease curve without keys plays linear");
        return SetEase(Ease::Linear);
    }
    // The lambda owns a copy of the curve, so the caller's curve may go away while the tween runs.
    return SetEase(std::function<float(float)>([curve](float t) { return curve.Evaluate(t); }));
}

template <class Self> Self& TweenHandle<Self>::SetRelative(bool relative) {
    if (auto n = Live())
        n->relative = relative;
    return self();
}

template <class Self> Self& TweenHandle<Self>::From(bool fromIsRelative) {
    // SetFrom does the work and returns false when it cannot apply; a dead handle stops before it
    // and logs nothing.
    if (auto n = Live(); n && !n->SetFrom(fromIsRelative))
        Log::Warning("Tween: From needs a value tween that has not started");
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetUpdate(bool independentOfTimeScale) {
    if (auto n = Live())
        n->unscaled = independentOfTimeScale;
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetTarget(const Object* target) {
    if (auto n = Live()) {
        // Kill-by-target compares the flag and the id and never resolves the reference, so both
        // are stored beside it. A null target resets all three, with 0 as the id.
        n->hasTarget = target != nullptr;
        n->target = Ref<Object>(const_cast<Object*>(target));
        n->targetId = target ? target->GetInstanceID() : 0;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetId(std::string id) {
    if (auto n = Live())
        n->id = std::move(id);
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetSpeedBased(bool speedBased) {
    if (auto n = Live(); n && !RefuseWhenNested(*n, "SetSpeedBased")) {
        if (n->started)
            Log::Warning("Tween: SetSpeedBased ignored once the tween has started");
        else
            n->speedBased = speedBased;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (auto n = Live())
        n->autoKill = autoKill;
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
    if (auto n = Live())
        n->onStart = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    if (auto n = Live())
        n->onUpdate = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnStepComplete(std::function<void()> callback) {
    if (auto n = Live())
        n->onStepComplete = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (auto n = Live())
        n->onComplete = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
    if (auto n = Live())
        n->onKill = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandle<Self>::Pause() {
    if (auto n = Live())
        n->playing = false;
    return self();
}

template <class Self> Self& TweenHandle<Self>::Play() {
    if (auto n = Live())
        n->playing = true;
    return self();
}

template <class Self> Self& TweenHandle<Self>::Restart() {
    if (auto n = Live())
        n->Restart();
    return self();
}

template <class Self> void TweenHandle<Self>::Complete() {
    if (auto n = Live()) {
        if (n->parent != nullptr)
            Log::Warning("Tween: complete the sequence, not a tween inside it");
        n->Complete();
    }
}

template <class Self> void TweenHandle<Self>::Kill(bool complete) {
    auto n = Live();
    if (!n)
        return;
    if (n->parent != nullptr) {
        Log::Warning("Tween: kill the sequence, not a tween inside it");
        return;
    }
    // Completion runs first, while the node is still alive, so its callbacks come before OnKill.
    // Passing true to Kill is what lets OnKill run; the manager passes false when it drops tweens
    // silently.
    if (complete)
        n->Complete();
    n->Kill(true);
}

template <class Self> bool TweenHandle<Self>::IsActive() const {
    // Reads the fate record rather than the node, so no lock is needed, and a handle made from no
    // node answers false.
    return fate_ && !fate_->killed;
}

template <class Self> bool TweenHandle<Self>::IsPlaying() const {
    auto n = Live();
    return n && n->playing && !n->complete;
}

template <class Self> bool TweenHandle<Self>::IsComplete() const {
    return fate_ && fate_->completed;
}

template <class Self> float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    auto n = Live();
    if (!n)
        return 0.f;
    if (includeLoops)
        return n->Elapsed();
    return n->complete ? n->duration : n->position;
}

template <class Self> float TweenHandle<Self>::Duration(bool includeLoops) const {
    auto n = Live();
    if (!n)
        return 0.f;
    return includeLoops ? n->Total() : n->duration;
}

template <class Self> int TweenHandle<Self>::CompletedLoops() const {
    auto n = Live();
    return n ? n->completedLoops : 0;
}

// The member templates are defined in this source file, so these two instantiations are what other
// sources link against; a further handle type needs its own line here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

} // namespace engine
