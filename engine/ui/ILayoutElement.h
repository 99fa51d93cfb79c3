#pragma once

namespace engine {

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
};

} // namespace engine
