#pragma once

#include <vector>

namespace engine {

// An ease drawn as a curve (an editor animation curve): keys with tangents, Hermite between keys,
// held flat before the first and after the last key.
class EaseCurve {
public:
    // One key: where, what, and the slopes arriving and leaving.
    struct Key {
        float time = 0.f;
        float value = 0.f;
        float inTangent = 0.f;
        float outTangent = 0.f;
    };

    EaseCurve() = default;
    // A curve through `keys` (sorted by time here).
    explicit EaseCurve(std::vector<Key> keys);
    // Straight line from (0, 0) to (1, 1).
    static EaseCurve Linear();

    // Value at `time`; 0 for an empty curve.
    float Evaluate(float time) const;
    // The keys in time order.
    const std::vector<Key>& keys() const { return keys_; }
    // True without keys.
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Key> keys_;
};

} // namespace engine
