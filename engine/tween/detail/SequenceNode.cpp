/*
 * Plays child nodes and callbacks from a list kept sorted by start time. The base class's MoveTo
 * cuts a move into per-cycle segments and hands each to ApplySegment, which mirrors the times in
 * odd yoyo cycles, rewinds the children when a later non-yoyo cycle begins, and walks the list
 * forward or backward. Children are moved to absolute times of their own, so uneven steps still
 * land them where the playhead puts them. A callback may kill the sequence, so both walks check
 * for that before each entry.
 */
#include "engine/tween/detail/SequenceNode.h"

#include <algorithm>

namespace engine::detail {

void SequenceNode::Insert(Entry entry) {
    // Stable: entries at the same time keep the order they were added in.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                                     [](float t, const Entry& e) { return t < e.start; });
    entries_.insert(at, std::move(entry));
}

// The span counts the child's delay and all its cycles: one placed at 1 s with a 0.5 s delay and
// two 1 s cycles stretches the sequence to 3.5 s. An endless child makes it infinite.
void SequenceNode::AddChild(float at, std::shared_ptr<TweenNode> child) {
    child->parent = this;
    duration = std::max(duration, at + child->Span());
    lastInsert = at;
    Insert({at, std::move(child), {}});
}

void SequenceNode::AddCallback(float at, std::function<void()> callback) {
    duration = std::max(duration, at);
    Insert({at, nullptr, std::move(callback)});
}

bool SequenceNode::IsSelfOrAncestor(const TweenNode* node) const {
    for (const TweenNode* n = this; n != nullptr; n = n->parent)
        if (n == node)
            return true;
    return false;
}

bool SequenceNode::TargetLost() const {
    if (TweenNode::TargetLost())
        return true;
    for (const Entry& e : entries_)
        if (e.node && e.node->TargetLost())
            return true;
    return false;
}

// In an odd yoyo cycle of a 2 s sequence, a segment from 0.5 to 0.75 becomes 1.5 down to 1.25.
void SequenceNode::ApplySegment(int loop, float from, float to) {
    const bool yoyo = loopType == LoopType::Yoyo;
    const bool backward = yoyo && loop % 2 == 1;
    const float a = backward ? duration - from : from;
    const float b = backward ? duration - to : to;
    const bool firstInLoop = loop != lastAppliedLoop_;
    lastAppliedLoop_ = loop;
    if (firstInLoop && loop > 0 && !yoyo) {
        for (auto it = entries_.rbegin(); it != entries_.rend() && !killed; ++it)
            if (it->node)
                it->node->Rewind();
    }
    if (b >= a)
        // A yoyo turning at 0 already ran the callbacks there on its way down.
        Forward(a, b, firstInLoop && (loop == 0 || !yoyo));
    else
        Backward(a, b);
}

void SequenceNode::Forward(float a, float b, bool includeA) {
    for (size_t i = 0; i < entries_.size() && !killed; ++i) {
        const Entry& e = entries_[i];
        if (e.start > b)
            break;
        if (e.callback) {
            // The range is (a, b], so a callback on a segment boundary runs once; includeA admits
            // one at the very start of a cycle.
            if (e.start > a || (includeA && e.start >= a))
                Fire(e.callback, "sequence callback");
            continue;
        }
        TweenNode& child = *e.node;
        const float local = b - e.start - child.delay;
        if (local < 0.f || child.killed)
            continue;
        child.MoveTo(local);
    }
}

void SequenceNode::Backward(float a, float b) {
    for (size_t i = entries_.size(); i-- > 0 && !killed;) {
        const Entry& e = entries_[i];
        if (e.start > a)
            continue;
        if (e.callback) {
            // The range [b, a) leaves out the turning point, whose callback the forward pass
            // already ran.
            if (e.start < a && e.start >= b)
                Fire(e.callback, "sequence callback");
            continue;
        }
        TweenNode& child = *e.node;
        // A child that never started has nothing to undo.
        if (!child.started || child.killed)
            continue;
        child.MoveTo(std::clamp(b - e.start - child.delay, 0.f, child.Total()));
    }
}

void SequenceNode::ApplyStart() {
    for (auto it = entries_.rbegin(); it != entries_.rend() && !killed; ++it)
        if (it->node)
            it->node->Rewind();
    // Makes the next segment count as the first of its cycle, so callbacks at 0 run again.
    lastAppliedLoop_ = -1;
}

void SequenceNode::OnKilled(bool runCallbacks) {
    for (const Entry& e : entries_)
        if (e.node)
            e.node->Kill(runCallbacks);
}

} // namespace engine::detail
