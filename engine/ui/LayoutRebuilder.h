#pragma once

namespace engine {

class RectTransform;

// Runs layout over a subtree now. Widths first: sizes are calculated children first, then
// fitters and groups place things parents first; heights follow the same way, so text wraps at
// the widths just set. Inactive objects are skipped. The UI system runs it every frame per canvas.
class LayoutRebuilder {
public:
    // Lays out `root` and everything below it.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace engine
