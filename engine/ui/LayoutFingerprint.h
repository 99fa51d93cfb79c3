#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class ContentSizeFitter;
class ILayoutElement;
class RectTransform;
class Transform;

// What the layout of a subtree depends on, cheap to take every frame: the active objects with a
// RectTransform in order, their components and enabled flags, their transforms' versions and
// rect settings, and
// each layout element's settings and content version. When it equals the one taken after the last
// layout, that layout still holds and need not run again.
class LayoutFingerprint {
public:
    // Takes the fingerprint of `root`'s subtree; true when it differs from the one held.
    bool Changed(RectTransform& root);
    // Takes and keeps the fingerprint of `root`'s subtree (after laying it out).
    void Take(RectTransform& root);

private:
    // One component as the walk needs it; the casts are made once and kept while it stays.
    struct Part {
        int32_t id = 0;
        Component* component = nullptr;
        ILayoutElement* element = nullptr;
        ContentSizeFitter* fitter = nullptr;
        RectTransform* rect = nullptr;
    };
    // The parts of the object met at one place in the walk.
    struct Node {
        int32_t objectId = 0;
        std::vector<Part> parts;
    };

    void Walk(Transform& t, std::vector<uint64_t>& out);
    Node& NodeFor(Transform& t);

    std::vector<uint64_t> held_;
    std::vector<uint64_t> scratch_;
    std::vector<Node> nodes_; // by place in the walk
    size_t next_ = 0;
};

} // namespace engine
