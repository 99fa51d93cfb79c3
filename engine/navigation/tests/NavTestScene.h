#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSourceBox.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/testing/EngineTest.h"

#include <string>

namespace engine::testing {

// Navigation tests share one layout language: solid boxes under a surface root.
class NavTest : public EngineTest {
protected:
    // A root object with a surface; boxes are added under it.
    NavMeshSurface* MakeSurface(const std::string& name = "Surface") {
        GameObject* root = GameObject::Create(name);
        return root->AddComponent<NavMeshSurface>();
    }
    // A solid box of `size` centred at `center`, under `surface`.
    GameObject* AddBox(NavMeshSurface* surface, Vector3 center, Vector3 size,
                       const std::string& name = "Box") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&surface->transform());
        go->transform().SetPosition(center);
        go->AddComponent<NavMeshSourceBox>()->SetSize(size);
        return go;
    }
    // A floor whose top is at y = 0.
    GameObject* AddFloor(NavMeshSurface* surface, Vector3 center, float sizeX, float sizeZ) {
        return AddBox(surface, {center.x, -0.5f, center.z}, {sizeX, 1.f, sizeZ}, "Floor");
    }
    // 20 x 20 floor around the origin with a wall across x = 0 from z = -6 to 6.
    NavMeshSurface* FloorWithWall() {
        NavMeshSurface* s = MakeSurface();
        AddFloor(s, {0, 0, 0}, 20.f, 20.f);
        AddBox(s, {0.f, 1.f, 0.f}, {1.f, 2.f, 12.f}, "Wall");
        s->BuildNavMesh();
        return s;
    }
};

} // namespace engine::testing
