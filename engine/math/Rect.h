#pragma once

#include "engine/math/Vector2.h"

#include <iosfwd>

namespace engine {

// Axis-aligned 2D rectangle from its minimum corner (x, y) and its size. == compares exactly.
struct Rect {
    float x = 0.f;      // minimum x
    float y = 0.f;      // minimum y
    float width = 0.f;  // size along x (may be negative)
    float height = 0.f; // size along y (may be negative)

    // Empty rectangle at the origin.
    constexpr Rect() = default;
    // Rectangle from position and size.
    constexpr Rect(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight) {}
    // Rectangle from position and size.
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // Rectangle from its edges.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return Mathf::Min(x, x + width); }                // smallest x
    constexpr float yMin() const { return Mathf::Min(y, y + height); }               // smallest y
    constexpr float xMax() const { return Mathf::Max(x, x + width); }                // largest x
    constexpr float yMax() const { return Mathf::Max(y, y + height); }               // largest y
    constexpr Vector2 position() const { return {x, y}; }                            // (x, y)
    constexpr Vector2 size() const { return {width, height}; }                       // (width, height)
    constexpr Vector2 center() const { return {x + width / 2.f, y + height / 2.f}; } // middle point
    constexpr Vector2 min() const { return {xMin(), yMin()}; }                       // smallest corner
    constexpr Vector2 max() const { return {xMax(), yMax()}; }                       // largest corner

    // Moves the minimum x edge, keeping the maximum one.
    constexpr void SetXMin(float v) {
        float oldMax = x + width;
        x = v;
        width = oldMax - v;
    }
    // Moves the minimum y edge, keeping the maximum one.
    constexpr void SetYMin(float v) {
        float oldMax = y + height;
        y = v;
        height = oldMax - v;
    }
    // Moves the maximum x edge.
    constexpr void SetXMax(float v) { width = v - x; }
    // Moves the maximum y edge.
    constexpr void SetYMax(float v) { height = v - y; }
    // Moves the rectangle so its middle is c.
    constexpr void SetCenter(Vector2 c) {
        x = c.x - width / 2.f;
        y = c.y - height / 2.f;
    }

    // True when point lies inside; min edges inclusive, max edges exclusive.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the two rectangles share some area (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// Prints "(x:.., y:.., width:.., height:..)" (test failure messages).
std::ostream& operator<<(std::ostream& os, const Rect& r);

} // namespace engine
