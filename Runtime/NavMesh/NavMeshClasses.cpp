/*
 * Passes each navigation class's ID and registration function to the class registry, with
 * initialise and cleanup callbacks for the classes that have them.
 */
#include "Runtime/NavMesh/NavMeshClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"

void RegisterNavMeshClasses()
{
    RegisterClassCallbacks(NavMeshLayers::kClassID, &NavMeshLayers::RegisterClass);
    RegisterClassCallbacks(NavMesh::kClassID, &NavMesh::RegisterClass);
    RegisterClassCallbacks(NavMeshAgent::kClassID, &NavMeshAgent::RegisterClass, &NavMeshAgent::InitializeClass);
    // The nullptr fills a callback position that is not used, so that CleanupClass lands in the
    // one after it. These two callbacks bound the navigation manager's lifetime, and no other
    // class here registers a cleanup.
    RegisterClassCallbacks(NavMeshSettings::kClassID, &NavMeshSettings::RegisterClass, &NavMeshSettings::InitializeClass, nullptr,
                           &NavMeshSettings::CleanupClass);
    RegisterClassCallbacks(OffMeshLink::kClassID, &OffMeshLink::RegisterClass);
    RegisterClassCallbacks(NavMeshObstacle::kClassID, &NavMeshObstacle::RegisterClass, &NavMeshObstacle::InitializeClass);
}
