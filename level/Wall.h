#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class MeshFilter;
}

namespace Karvex {

// An end-zone wall that keeps links to the walls touching it, through trigger contacts (the
// template gives it a kinematic body: a trigger reports only when one side has a body).
class Wall : public KXBehaviour {
public:
    // Its own mesh, taken when it wakes.
    engine::Ref<engine::MeshFilter> _mesh;
    // Neighbours that currently touch it.
    engine::Ref<Wall> topWall, botWall, rightWall, leftWall;

    // The mesh reached following topWall at most max(index, 11) - index times.
    engine::MeshFilter* GetMeshTop(int index) const;
    // The mesh reached following botWall while the wall below has no left (direction > 0) or
    // right (direction < 0) neighbour; direction 0 stops at once.
    engine::MeshFilter* GetMeshBot(float direction, int index) const;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    // The link slot `other` belongs in.
    engine::Ref<Wall>& SlotFor(const Wall& other);
};

} // namespace Karvex
