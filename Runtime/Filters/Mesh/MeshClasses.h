#pragma once

// Claims the class IDs of the mesh classes (mesh, mesh filter, the renderers) before the
// engine's class table is registered.
void RegisterMeshClasses();
