/*
 * Builds a timeline by adding tweens, gaps and callbacks to the node behind a Sequence handle.
 * Append, Join and Insert go through Add, which checks the child, adjusts it and picks its start
 * time; gaps and callbacks take a shorter path with the same rule that the sequence must be
 * neither started nor nested. A refused addition leaves the timeline as it was and logs a warning,
 * while a dead handle is ignored silently. The calls return the same handle, so they can be
 * chained.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/detail/SequenceNode.h"

namespace engine {

Tween::Tween(const Sequence& sequence) : TweenHandle(sequence.node().lock()) {}

Sequence& Sequence::Add(Place place, float at, const Tween& tween) {
    auto self = Live();
    if (!self)
        return *this;
    // The cast is unchecked: a Sequence handle must watch a SequenceNode.
    auto* seq = static_cast<detail::SequenceNode*>(self.get());
    auto child = tween.node().lock();
    const char* refusal = nullptr;
    // The first matching reason wins, and the null test has to come before the branches that read
    // the child.
    if (seq->started || seq->parent != nullptr)
        refusal = "a sequence takes children only before it starts and before it is nested";
    else if (!child || child->killed)
        refusal = "the tween is not active";
    else if (child->parent != nullptr)
        refusal = "the tween is already in a sequence";
    else if (child->started || !child->fresh)
        refusal = "the tween has already started";
    else if (child->IsSequence() && seq->IsSelfOrAncestor(child.get()))
        refusal = "a sequence cannot contain itself";
    if (refusal != nullptr) {
        Log::Warning(std::string("Sequence: tween not added: ") + refusal);
        return *this;
    }
    // An endless child has no end for the timeline to count, so it is cut to one cycle.
    if (child->Infinite()) {
        Log::Warning("Sequence: an endless tween plays one cycle inside a sequence");
        child->loops = 1;
    }
    if (child->speedBased) {
        Log::Warning("Sequence: a speed-based tween inside a sequence uses its speed as its duration");
        child->speedBased = false;
    }
    // An append starts at the current length and a join at the last child's start; an insert
    // position below 0 counts as 0.
    float when = seq->duration;
    if (place == Place::WithLast)
        when = seq->lastInsert;
    else if (place == Place::At)
        when = at > 0.f ? at : 0.f;
    seq->AddChild(when, std::move(child));
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Add(Place::End, 0.f, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    return Add(Place::WithLast, 0.f, tween);
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    return Add(Place::At, atPosition, tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto self = Live();
    if (!self || seconds <= 0.f)
        return *this;
    if (self->started || self->parent != nullptr) {
        Log::Warning("Sequence: interval not added: the sequence has started or is nested");
        return *this;
    }
    // A gap is only extra length. The next Append starts after it, but Join still uses the last
    // child's start, because lastInsert does not move.
    self->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto self = Live();
    // InsertCallback repeats the checks, so a started or nested sequence is refused there.
    return self ? InsertCallback(self->duration, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    auto self = Live();
    if (!self || !callback)
        return *this;
    if (self->started || self->parent != nullptr) {
        Log::Warning("Sequence: callback not added: the sequence has started or is nested");
        return *this;
    }
    static_cast<detail::SequenceNode*>(self.get())
        ->AddCallback(atPosition > 0.f ? atPosition : 0.f, std::move(callback));
    return *this;
}

} // namespace engine
