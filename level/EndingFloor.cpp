/*
 * Builds a strip of floor pieces once, when the component wakes, as children of its own transform.
 * Each piece is placed, turned to match the parent, tinted from the gradient and labelled. The
 * renderer and the label are both optional, so a piece lacking one still gets the other.
 */
#include "level/EndingFloor.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextBase.h"

#include <string>

namespace Karvex {

void EndingFloor::Awake() {
    if (floorNb <= 0 || !floorPrefab || !floorPrefab->root())
        return;
    for (int i = 0; i < floorNb; ++i) {
        // The step is added to the world position without being rotated, so turning the parent
        // does not turn the line: with the default offset, piece 2 is at x + 60.
        engine::GameObject* piece = engine::Instantiate(
            *floorPrefab->root(), transform().position() + _offset * static_cast<float>(i),
            engine::Quaternion::Identity(), &transform());
        if (!piece)
            continue;
        // Instantiate was given a world rotation; resetting the local one makes the piece take on
        // the parent's rotation instead.
        piece->transform().SetLocalRotation(engine::Quaternion::Identity());
        // With floorNb 4 the pieces read the gradient at 0, 0.25, 0.5 and 0.75, never at 1.
        const engine::Color color =
            colorGradient.Evaluate(static_cast<float>(i) / static_cast<float>(floorNb));
        if (auto* renderer = piece->GetComponent<engine::MeshRenderer>())
            for (auto& material : renderer->materials())
                if (material)
                    material->SetColor(color);
        if (auto* label = piece->GetComponentInChildren<engine::TextBase>(true))
            label->SetText("x" + std::to_string(i + 1));
    }
}

void EndingFloor::Register(engine::TypeRegistry& r) {
    r.Component<EndingFloor>("EndingFloor")
        .Field("_offset", &EndingFloor::_offset)
        .Field("floorNb", &EndingFloor::floorNb)
        .Field("colorGradient", &EndingFloor::colorGradient)
        .Field("floorPrefab", &EndingFloor::floorPrefab);
}

} // namespace Karvex
