#include "Runtime/Filters/Mesh/MeshClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Filters/Mesh/Mesh.h"

void RegisterMeshClasses()
{
    RegisterClassCallbacks(Mesh::kClassID, &Mesh::RegisterClass, &Mesh::InitializeClass);
}
