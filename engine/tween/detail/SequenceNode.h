#pragma once

#include "engine/tween/detail/TweenNode.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

// A timeline of child nodes and callbacks placed at fixed times. Children start lazily when the
// playhead reaches them; a restart cycle rewinds them (latest first, so earlier ones win).
class SequenceNode final : public TweenNode {
public:
    // A child or a callback at `start` seconds into the sequence.
    struct Entry {
        float start = 0.f;
        std::shared_ptr<TweenNode> node;
        std::function<void()> callback;
    };

    // Where the last child went in (what Join joins).
    float lastInsert = 0.f;

    // Places `child` at `at`; the sequence grows to cover it.
    void AddChild(float at, std::shared_ptr<TweenNode> child);
    // Places a callback at `at`.
    void AddCallback(float at, std::function<void()> callback);
    // True when `node` is this sequence or one of its ancestors.
    bool IsSelfOrAncestor(const TweenNode* node) const;
    // The children and callbacks in time order.
    const std::vector<Entry>& entries() const { return entries_; }

    bool TargetLost() const override;
    bool IsSequence() const override { return true; }

protected:
    void ApplySegment(int loop, float from, float to) override;
    void ApplyStart() override;
    void OnKilled(bool runCallbacks) override;

private:
    void Insert(Entry entry);
    void Forward(float a, float b, bool includeA);
    void Backward(float a, float b);

    std::vector<Entry> entries_;
    int lastAppliedLoop_ = -1;
};

} // namespace engine::detail
