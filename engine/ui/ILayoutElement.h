#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

// One float of layout state, as AppendLayoutState stores it.
inline uint64_t LayoutWord(float v) {
    return std::bit_cast<uint32_t>(v);
}

// What a component tells layouts about its size. A negative value means "no opinion"; among the
// components of one object the highest priority with an opinion wins, ties take the largest.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first before widths are read.
    virtual void CalculateLayoutInputHorizontal() {}
    // Called children first before heights are read (after widths were set).
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.f; }
    virtual float preferredWidth() const { return -1.f; }
    virtual float flexibleWidth() const { return -1.f; }
    virtual float minHeight() const { return -1.f; }
    virtual float preferredHeight() const { return -1.f; }
    virtual float flexibleHeight() const { return -1.f; }
    virtual int layoutPriority() const { return 0; }
    // Appends what this element's sizes depend on beyond its object's transform (settings, content
    // version), so that the UI can tell an unchanged layout from a changed one.
    virtual void AppendLayoutState(std::vector<uint64_t>& out) const { (void)out; }
};

} // namespace engine
