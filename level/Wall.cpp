/*
 * Keeps four neighbour links up to date from trigger contacts and walks them to find a mesh
 * further up or down the stack. Entry and exit both pick the slot through SlotFor, from the
 * positions at that moment, so the two handlers agree as long as the walls keep their relative
 * side.
 */
#include "level/Wall.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

void Wall::Awake() {
    KXBehaviour::Awake();
    _mesh = GetComponent<engine::MeshFilter>();
}

engine::Ref<Wall>& Wall::SlotFor(const Wall& other) {
    const engine::Vector3 a = transform().position(), b = other.transform().position();
    // Nearly equal x means stacked: a wall at x 0.05 below one at x 0 is botWall, not rightWall.
    if (std::abs(a.x - b.x) < 0.1f)
        return b.y > a.y ? topWall : botWall;
    return b.x > a.x ? rightWall : leftWall;
}

void Wall::OnTriggerEnter(engine::Collider& other) {
    Wall* wall = other.gameObject().GetComponent<Wall>();
    if (!wall || wall == this)
        return;
    SlotFor(*wall) = wall;
}

void Wall::OnTriggerExit(engine::Collider& other) {
    Wall* wall = other.gameObject().GetComponent<Wall>();
    if (!wall || wall == this)
        return;
    engine::Ref<Wall>& slot = SlotFor(*wall);
    // Another wall may have taken the slot since, and its link must survive.
    if (slot.Get() == wall)
        slot = nullptr;
}

engine::MeshFilter* Wall::GetMeshTop(int index) const {
    const Wall* at = this;
    // Index 4 allows 7 steps; 11 or more allows none.
    for (int steps = std::max(index, 11) - index; steps > 0 && at->topWall; --steps)
        at = at->topWall.Get();
    return at->_mesh.Get();
}

engine::MeshFilter* Wall::GetMeshBot(float direction, int index) const {
    const Wall* at = this;
    for (int steps = std::max(index, 11) - index; steps > 0; --steps) {
        const Wall* below = at->botWall.Get();
        if (!below || direction == 0.f)
            break;
        if (direction > 0.f ? static_cast<bool>(below->leftWall) : static_cast<bool>(below->rightWall))
            break;
        at = below;
    }
    return at->_mesh.Get();
}

void Wall::Register(engine::TypeRegistry& r) {
    r.Component<Wall>("Wall");
}

} // namespace Karvex
