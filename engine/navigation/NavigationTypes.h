#pragma once

namespace engine {

class TypeRegistry;

// Registers the navigation components (NavMeshSurface, NavMeshAgent, NavMeshObstacle, NavMeshLink,
// NavMeshModifier, and NavMeshSourceBox / NavMeshSourceMesh for geometry without a collider) and
// their enums, so map and bot templates can carry them. A surface in a template holds only its
// settings: the game builds its data once the level is placed (BuildNavMesh).
void RegisterNavigationTypes(TypeRegistry& registry);

} // namespace engine
