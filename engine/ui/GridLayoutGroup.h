#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class TypeRegistry;

// Lays the children out in a grid of equal cells, filling rows (or columns) from a start corner.
class GridLayoutGroup final : public LayoutGroup {
public:
    // The corner the first cell is in.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    // Which way cells are filled first.
    enum class Axis { Horizontal, Vertical };
    // How the column or row count is chosen.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;

    Vector2 cellSize{100.f, 100.f}; // size of every cell
    Vector2 spacing{0.f, 0.f};      // gaps between cells
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2; // columns or rows for the fixed constraints (at least 1)

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }
    void AppendLayoutState(std::vector<uint64_t>& out) const override {
        LayoutGroup::AppendLayoutState(out);
        out.insert(out.end(), {LayoutWord(cellSize.x), LayoutWord(cellSize.y), LayoutWord(spacing.x),
                               LayoutWord(spacing.y), static_cast<uint64_t>(startCorner),
                               static_cast<uint64_t>(startAxis), static_cast<uint64_t>(constraint),
                               static_cast<uint64_t>(constraintCount)});
    }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void SetCells(int axis);
};

} // namespace engine
