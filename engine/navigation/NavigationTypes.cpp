/*
 * Enters the navigation enums and components into a type registry under fixed names. The three
 * enums go in first, as lists of name and value pairs; then the registry is handed to the static
 * Register function of the component types, which describe themselves. Nothing is kept here, as
 * all the state lives in the registry passed in.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSourceBox.h"
#include "engine/navigation/NavMeshSourceMesh.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationTypes(TypeRegistry& r) {
    r.Enum<ObstacleAvoidanceType>(
        "ObstacleAvoidanceType",
        {{"NoObstacleAvoidance", ObstacleAvoidanceType::NoObstacleAvoidance},
         {"LowQualityObstacleAvoidance", ObstacleAvoidanceType::LowQualityObstacleAvoidance},
         {"MedQualityObstacleAvoidance", ObstacleAvoidanceType::MedQualityObstacleAvoidance},
         {"GoodQualityObstacleAvoidance", ObstacleAvoidanceType::GoodQualityObstacleAvoidance},
         {"HighQualityObstacleAvoidance", ObstacleAvoidanceType::HighQualityObstacleAvoidance}});
    r.Enum<NavMeshObstacleShape>("NavMeshObstacleShape", {{"Capsule", NavMeshObstacleShape::Capsule},
                                                          {"Box", NavMeshObstacleShape::Box}});
    // This enum is nested in NavMeshSurface but registered under its bare name, without a class
    // prefix. The strings are separate from the enumerators, so renaming one in C++ leaves its
    // registered name unchanged.
    r.Enum<NavMeshSurface::CollectObjects>("CollectObjects",
                                           {{"All", NavMeshSurface::CollectObjects::All},
                                            {"Children", NavMeshSurface::CollectObjects::Children}});
    NavMeshSurface::Register(r);
    NavMeshAgent::Register(r);
    NavMeshObstacle::Register(r);
    NavMeshLink::Register(r);
    NavMeshModifier::Register(r);
    NavMeshSourceBox::Register(r);
    NavMeshSourceMesh::Register(r);
}

} // namespace engine
