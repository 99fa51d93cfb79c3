/*
 * Measures a grid of equal cells and places the children in it. The horizontal pass reports a
 * width from a column count, the vertical pass works out rows and height, and SetCells then
 * recomputes the grid and writes one axis per call. The order matters: with the flexible
 * constraint the vertical pass reads the rectangle's width, so widths must be set before heights
 * are measured.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rounds up, but forgives an excess of up to 0.001 so that float error in a division adds no extra
// row: 7 / 3 gives 3, while 2.0005 gives 2.
int Ceil(float v) {
    return static_cast<int>(std::ceil(v - 0.001f));
}

} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    const int count = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = Ceil(static_cast<float>(n) / static_cast<float>(count));
    } else {
        // A flexible grid can shrink to one column but prefers a near square: 10 children give a
        // root of 3.16 and so 4 columns.
        preferredColumns = Ceil(std::sqrt(static_cast<float>(n)));
    }
    const float pad = static_cast<float>(padding.horizontal());
    // Each column counts one gap and the last gap is taken back: 4 columns of 100 with spacing 10
    // and padding 20 prefer 20 + 440 - 10 = 450.
    SetTotals(0, pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
              pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1.f);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    const int count = std::max(1, constraintCount);
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = Ceil(static_cast<float>(n) / static_cast<float>(count));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        const float width = rectTransform().rect().width;
        // Adding one spacing to the inner width gives every column the same pitch, and 0.001 keeps
        // an exact fit: width 320 without padding, cells of 100 and spacing 10 give 330 / 110 = 3
        // columns.
        const int columns =
            std::max(1, static_cast<int>(std::floor(
                            (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                            (cellSize.x + spacing.x))));
        rows = Ceil(static_cast<float>(n) / static_cast<float>(columns));
    }
    const float h = static_cast<float>(padding.vertical()) +
                    (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetTotals(1, h, h, -1.f);
}

void GridLayoutGroup::SetCells(int axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    // The clamps to n below need an upper bound of at least 1, so an empty group leaves here.
    if (n == 0)
        return;
    const Rect r = rectTransform().rect();
    const int count = std::max(1, constraintCount);
    int cellsX, cellsY;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        cellsY = Ceil(static_cast<float>(n) / static_cast<float>(cellsX));
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = Ceil(static_cast<float>(n) / static_cast<float>(cellsY));
    } else {
        // A pitch of zero or less cannot divide the width, so all n children may share the line.
        cellsX =
            cellSize.x + spacing.x <= 0.f
                ? n
                : std::max(1, static_cast<int>(std::floor(
                                  (r.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                  (cellSize.x + spacing.x))));
        cellsY =
            cellSize.y + spacing.y <= 0.f
                ? n
                : std::max(1, static_cast<int>(std::floor(
                                  (r.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                  (cellSize.y + spacing.y))));
    }
    // Relies on the order of the Corner values: odd ones are on the right, and those from 2 up are
    // at the bottom.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    // Limits the grid to cells in use, so alignment ignores empty ones: 10 children in 3 columns
    // count 4 rows even if 5 would fit.
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellsX;
        actualCellCountX = std::clamp(cellsX, 1, n);
        actualCellCountY =
            std::clamp(cellsY, 1, Ceil(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellsY;
        actualCellCountY = std::clamp(cellsY, 1, n);
        actualCellCountX =
            std::clamp(cellsX, 1, Ceil(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }
    const Vector2 required{static_cast<float>(actualCellCountX) * cellSize.x +
                               static_cast<float>(actualCellCountX - 1) * spacing.x,
                           static_cast<float>(actualCellCountY) * cellSize.y +
                               static_cast<float>(actualCellCountY - 1) * spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int posX, posY;
        if (startAxis == Axis::Horizontal) {
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors the index for a right or lower start: with 3 columns, column 0 becomes 2.
        if (cornerX == 1)
            posX = actualCellCountX - 1 - posX;
        if (cornerY == 1)
            posY = actualCellCountY - 1 - posY;
        if (axis == 0)
            SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                              start.x + (cellSize.x + spacing.x) * static_cast<float>(posX), cellSize.x);
        else
            SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                              start.y + (cellSize.y + spacing.y) * static_cast<float>(posY), cellSize.y);
    }
}

void GridLayoutGroup::Register(TypeRegistry& r) {
    r.Component<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

} // namespace engine
